// The table of the steps after the intake: the conversion, the check and the verifier run it, and
// what it says each step reads and writes is what the step does.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/error.h"
#include "dos/host_disk.h"
#include "driver/driver.h"
#include "intake/intake.h"
#include "support/recording_disk.h"
#include "support/wwiv_config.h"
#include "support/wwiv_whole.h"

namespace pelorin {
namespace {

TEST(StepTable, EveryStepSaysWhatItReadsAndWrites) {
  const std::span<const NamedStep> steps = StepsAfterIntake();
  ASSERT_EQ(steps.size(), 15u);  // steps 3 to 17
  std::set<std::string> names;
  for (const NamedStep& step : steps) {
    SCOPED_TRACE(step.name);
    EXPECT_TRUE(names.insert(step.name).second) << "named twice";
    EXPECT_FALSE(step.Reads().empty());
    EXPECT_FALSE(step.Writes().empty());
    for (const StepFiles& files : step.Reads()) EXPECT_STRNE(files.what, "");
    for (const StepFiles& files : step.Writes()) EXPECT_STRNE(files.what, "");
    EXPECT_STRNE(step.takes, "");
    EXPECT_NE(step.hands_on, nullptr);
    EXPECT_NE(step.also, nullptr);
    EXPECT_NE(step.run, nullptr);
  }
  // What the check and the verifier pass over is said by the table, not by which routine it is.
  EXPECT_EQ(std::string(steps.front().name), "the archive expansion");
  EXPECT_EQ(steps.front().part, StepPart::kDistribution);
  EXPECT_EQ(std::string(steps.back().name), "the final set-up");
  EXPECT_EQ(steps.back().part, StepPart::kFinishing);
  for (const NamedStep& step : steps.subspan(1, steps.size() - 2)) {
    EXPECT_EQ(step.part, StepPart::kBoardData) << step.name;
  }
  EXPECT_EQ(FolderText(Where::kWwivData), "WWIV's data folder");
  EXPECT_EQ(FolderText(Where::kVbbsTextSection), "a text section's folder in the installation");
}

}  // namespace
}  // namespace pelorin

namespace pelorin::test {
namespace {

using Call = RecordingDisk::Call;

// A file or folder a step read, or wrote (made, wrote in, replaced, deleted, copied onto).
struct Touch {
  bool write;
  bool folder;  // made
  fs::path path;
  friend auto operator<=>(const Touch&, const Touch&) = default;
};

// What the calls of one step touched. A name written and then renamed into place is the name it
// gets: the one it had for the while is the disk's affair.
std::set<Touch> TouchesOf(const std::vector<Call>& calls) {
  std::set<fs::path> renamed_away;
  for (const Call& call : calls) {
    if (call.kind == Call::kRename) renamed_away.insert(call.from);
  }
  std::set<Touch> touches;
  for (const Call& call : calls) {
    if (renamed_away.contains(call.path)) continue;
    const bool opened_to_write =
        call.mode == dos::OpenMode::kReadWrite || call.mode == dos::OpenMode::kOutput;
    // A list written under its name of its own counts as the list, also where a later step
    // puts it in place (DATABASE.CFG).
    fs::path path = call.path;
    const std::string name = path.filename().string();
    if (name.starts_with(".pelorin-")) path.replace_filename(name.substr(9));
    touches.insert(
        {call.kind != Call::kOpen || opened_to_write, call.kind == Call::kMakeFolder, path});
  }
  return touches;
}

// The whole board (WriteWholeBoard) with its network's files in a folder of their own, D:\WWIV\NET,
// as NETWORKS.DAT names it.
void WriteBoardWithANetworkFolder(const Board& board) {
  WriteWholeBoard(board);
  WriteFile(board.data() / "NETWORKS.DAT", BuildNetworksDat({{0, "WWIVnet", "NET\\", 1234}}));
  for (const char* file : {"BBSDATA.NET", "NN1.NET"}) {
    WriteFile(board.wwiv() / "NET" / file, ReadFile(board.data() / file));
    RemoveFile(board.data() / file);
  }
}

// The folders of that board: its one file area keeps its files in D:\WWIV\DLOADS\SYSOP and
// becomes C:\VBBS\SYSOP; its one text section, GENERAL, becomes the installation's GFILE001.
fs::path FolderOf(const Board& board, Where where) {
  switch (where) {
    case Where::kWwivData:
      return board.data();
    case Where::kWwivNetwork:
      return board.wwiv() / "NET";
    case Where::kWwivMessages:
      return board.msgs();
    case Where::kWwivGfiles:
      return board.gfiles();
    case Where::kWwivFileArea:
      return board.wwiv() / "DLOADS" / "SYSOP";
    case Where::kWwivTextSection:
      return board.gfiles() / "GENERAL";
    case Where::kInstallation:
      return board.vbbs();
    case Where::kVbbsFileArea:
      return board.vbbs() / "SYSOP";
    case Where::kVbbsTextSection:
      return board.vbbs() / "GFILE001";
  }
  return {};
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Whether one of the names or patterns of `files` is what `touch` touched on `board`.
bool Names(const Board& board, const StepFiles& files, const Touch& touch) {
  std::istringstream names(files.names);
  std::string name;
  while (names >> name) {
    const bool folder = name.ends_with('\\');
    if (folder) name.pop_back();
    if (folder != touch.folder) continue;
    fs::path in = FolderOf(board, files.where);
    std::string leaf = name;
    if (const auto slash = name.rfind('\\'); slash != std::string::npos) {
      in /= name.substr(0, slash);
      leaf = name.substr(slash + 1);
    }
    if (Upper(touch.path.parent_path().string()) != Upper(in.string())) continue;
    if (::fnmatch(leaf.c_str(), touch.path.filename().c_str(), FNM_CASEFOLD) == 0) return true;
  }
  return false;
}

std::string Shown(const Board& board, const Touch& touch) {
  return (touch.write ? "wrote " : "read ") +
         touch.path.lexically_relative(board.c_root().parent_path()).string() +
         (touch.folder ? " (a folder)" : "");
}

// Every step of the table run on a whole board as the check runs it (on a dry run), then as a
// conversion, then once more on what that converted (an earlier installation, as a rerun finds
// it), on a disk that writes down every file opened, written, made, deleted, renamed or copied
// onto: each step reads only what the table says it reads, and writes only what it says it writes,
// and one that says nothing of the current folder leaves it alone. And what the table says, some
// run touches.
TEST(StepTable, EachStepReadsAndWritesWhatTheTableSays) {
  Board board;
  WriteBoardWithANetworkFolder(board);
  const std::span<const NamedStep> steps = StepsAfterIntake();
  std::map<std::string, std::set<Touch>> touched;  // by step, all runs
  for (const char* run : {"the check", "the first run", "the rerun"}) {
    dos::DryRunDisk dry;
    RecordingDisk disk(run == std::string("the check") ? static_cast<dos::HostDisk&>(dry)
                                                       : dos::RealDisk());
    StepRig rig(board, Answers(WwivBoard{}), {}, disk);
    PrerequisiteChecks(rig.session, rig.g);
    ReadWwivConfig(rig.session, rig.g);
    VerifySysop(rig.session, rig.g);
    Handover handover;
    for (const NamedStep& step : steps) {
      disk.Clear();
      const std::string current = rig.machine.CurrentDirectory();
      step.run(rig.session, rig.g, handover);
      // A step that says nothing of the current folder leaves it as it was.
      if (std::string(step.also).empty()) {
        EXPECT_EQ(rig.machine.CurrentDirectory(), current) << step.name << ", " << run;
      }
      const std::set<Touch> touches = TouchesOf(disk.calls());
      // Every step writes something, on the dry run too: the disk saw the step.
      EXPECT_TRUE(
          std::any_of(touches.begin(), touches.end(), [](const Touch& t) { return t.write; }))
          << step.name << ", " << run << ": wrote nothing";
      for (const Touch& touch : touches) {
        const std::span<const StepFiles> said = touch.write ? step.Writes() : step.Reads();
        const bool named = std::any_of(said.begin(), said.end(), [&](const StepFiles& files) {
          return Names(board, files, touch);
        });
        EXPECT_TRUE(named) << step.name << ", " << run << ": " << Shown(board, touch)
                           << ", which the table does not say";
        touched[step.name].insert(touch);
      }
    }
  }
  for (const NamedStep& step : steps) {
    const std::set<Touch>& by_step = touched[step.name];
    for (const bool write : {false, true}) {
      for (const StepFiles& files : write ? step.Writes() : step.Reads()) {
        const bool met = std::any_of(by_step.begin(), by_step.end(), [&](const Touch& touch) {
          return touch.write == write && Names(board, files, touch);
        });
        EXPECT_TRUE(met) << step.name << " " << (write ? "writes " : "reads ") << files.names
                         << " in " << FolderText(files.where) << " (" << files.what
                         << "), says the table; no run did";
      }
    }
  }
}

// A folder of VBBS's own that the tree could not make (its failure is passed over) ends the first
// step that writes a file in it, as DOS ends it: error 76, "path not found", naming the file.
TEST(StepTable, AStepWritingInAFolderTheTreeDidNotMakeEndsTheRun) {
  struct Case {
    const char* step;
    const char* folder;  // of the installation, gone before the step
    const char* file;    // the one the error names
  } cases[] = {
      {"the users", "DATA", "C:\\VBBS\\DATA\\USERFILE.DAT"},
      {"the voting questions", "DATA", "C:\\VBBS\\DATA\\VOTE1.DAT"},
      {"the message areas", "DATABASE", "C:\\VBBS\\DATABASE\\LOC00001.DAT"},
      {"the private mail", "DATABASE", "C:\\VBBS\\DATABASE\\EMAIL.DAT"},
      {"the file areas", "DATABASE", "C:\\VBBS\\DATABASE\\SYSOP.DAT"},
      {"the text sections", "DATA", "C:\\VBBS\\DATA\\TEXT1.DAT"},
      {"the final set-up", "TEXT", "C:\\VBBS\\TEXT\\TAGLINE.1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    Board board;
    WriteWholeBoard(board);
    StepRig rig(board, Answers(WwivBoard{}));
    PrerequisiteChecks(rig.session, rig.g);
    ReadWwivConfig(rig.session, rig.g);
    VerifySysop(rig.session, rig.g);
    Handover handover;
    bool ended = false;
    for (const NamedStep& step : StepsAfterIntake()) {
      if (step.name != std::string(c.step)) {
        step.run(rig.session, rig.g, handover);
        continue;
      }
      fs::remove_all(board.vbbs() / c.folder);
      try {
        step.run(rig.session, rig.g, handover);
      } catch (const DosError& e) {
        ended = true;
        EXPECT_EQ(e.number(), 76);
        EXPECT_EQ(e.path(), c.file);
        EXPECT_EQ(e.reason(), "path not found");
      }
      break;
    }
    EXPECT_TRUE(ended);
  }
}

}  // namespace
}  // namespace pelorin::test
