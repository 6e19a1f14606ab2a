// The top level: the seventeen steps in order, under the one error trap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

#include "common/error.h"  // the exit codes, and what ends a run
#include "run/board.h"
#include "run/handover.h"
#include "run/session.h"

namespace pelorin {

// What a step is to a run that replays the conversion (the check, the verifier).
enum class StepPart {
  kDistribution,  // unpacks the VBBS distribution: nothing of the board
  kBoardData,     // carries the board's data over
  kFinishing,     // the screens, batch files and tagline of the new board
};

// Where a file a step reads or writes lies: a folder of the WWIV board, the installation, or the
// folder of one of the areas.
enum class Where : std::uint8_t {
  kWwivData,         // WWIV's data folder
  kWwivMessages,     // WWIV's messages folder
  kWwivGfiles,       // WWIV's g-files folder
  kWwivNetwork,      // the chosen network's folder (the data folder when the board names none)
  kWwivFileArea,     // a WWIV file area's folder (a relative one lies in the WWIV folder)
  kWwivTextSection,  // a WWIV text section's folder, in the g-files folder
  kInstallation,     // the VBBS installation folder, where pelorin is started
  kVbbsFileArea,     // a file area's folder in the installation
  kVbbsTextSection,  // a text section's folder in the installation
};
// "WWIV's data folder", for the reader.
std::string_view FolderText(Where where);

// Files a step reads or writes in one folder: DOS names or patterns ("*" and "?"), apart by
// blanks, each maybe in a folder below it ("DATA\USERFILE.DAT"); one ending in "\" is a folder
// the step makes. Case does not count, as on DOS.
struct StepFiles {
  Where where;
  const char* names;
  const char* what;  // what they are to the step
};

// One step after the intake: the files it reads and writes (made, written over, replaced or
// deleted), and what else goes in and out of it.
struct NamedStep {
  static constexpr std::size_t kMostFileSets = 6;

  const char* name;                 // for a message: "the message areas"
  StepFiles reads[kMostFileSets];   // the first ones; the rest have no names
  StepFiles writes[kMostFileSets];  // the same
  const char* takes;                // of the board, and of what an earlier step handed on
  const char* hands_on;             // to a later step; "" for nothing
  const char* also;                 // what else: where it works in the current folder
  StepPart part;
  void (*run)(Session& s, const Board& board, Handover& handover);

  std::span<const StepFiles> Reads() const { return Used(reads); }
  std::span<const StepFiles> Writes() const { return Used(writes); }

 private:
  static std::span<const StepFiles> Used(const StepFiles (&files)[kMostFileSets]) {
    std::size_t n = 0;
    while (n < kMostFileSets && files[n].names != nullptr) ++n;
    return {files, n};
  }
};

// Steps 3 to 17, in order: all that runs after the intake (the prerequisites, config.dat and the
// sysop's answers), asking nothing. The conversion, the check and the verifier all run these.
std::span<const NamedStep> StepsAfterIntake();

// Runs one step of a replay (the check, the verifier): where a conversion would end on an error,
// stop on purpose or end on whatever else the step ran into (the memory running out), that is a
// warning naming the step, and the replay goes on past it.
void ReplayStep(Session& s, const Board& board, const NamedStep& step, Handover& handover);

// Runs the conversion; returns the exit code. Error lines go to the screen and to `err`. The
// intake builds the board in `board`, which holds what it found when the run ends (also partway).
int ConversionDriver(Session& s, Board& board, std::FILE* err = stderr);

// Lines that may carry board bytes, written to `to` in the form it shows them (glyphs on a
// UTF-8 terminal, escaped elsewhere). Board text in them has its control bytes escaped already
// (TextForm::kControlsEscaped), so that their line ends are the lines' own.
void Say(std::FILE* to, std::string_view lines);

// The error trap's line: "Error " N " at Address " P, numbers in the console's number form.
std::string ErrorLine(int number, int place);

}  // namespace pelorin
