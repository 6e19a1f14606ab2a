// The top level: the seventeen steps in order, under the one error trap.
#pragma once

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

// One step after the intake: what it reads (the board, what an earlier step handed on, files)
// and what it writes (files, and what it hands on to a later step).
struct NamedStep {
  const char* name;    // for a message: "the message areas"
  const char* reads;   // WWIV's files below the data directory unless named otherwise
  const char* writes;  // below the installation folder
  StepPart part;
  void (*run)(Session& s, const Board& board, Handover& handover);
};

// Steps 3 to 17, in order: all that runs after the intake (the prerequisites, config.dat and the
// sysop's answers), asking nothing. The conversion, the check and the verifier all run these.
std::span<const NamedStep> StepsAfterIntake();

// Runs one step of a replay (the check, the verifier): where a conversion would end on an error
// or stop on purpose, that is a warning naming the step, and the replay goes on past it.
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
