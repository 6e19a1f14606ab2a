// Faults of the disk under a whole run: the target fills up, cannot be written, or a WWIV file
// cannot be read. Each run ends on the error trap, says what failed where, leaves whole records
// only, and leaves the WWIV tree as it was.
#include <gtest/gtest.h>

#include <functional>

#include "dos/host_disk.h"
#include "dos/machine.h"
#include "driver/check.h"
#include "robustness/robust_checks.h"
#include "support/faulty_disk.h"
#include "support/wwiv_config.h"
#include "support/wwiv_users.h"
#include "support/wwiv_whole.h"

namespace pelorin::test {
namespace {

std::vector<std::string> WholeBoardAnswers() {
  return Answers(WwivBoard{});
}

TEST(DiskFull, EveryPointOfAWholeRunEndsOnTheTrapWithWholeRecords) {
  // The disk fills after `limit` bytes, for limits that land in every step that writes, until
  // the whole conversion fits.
  int failures = 0;
  bool finished = false;
  for (std::int64_t limit = 0; limit < 2'000'000 && !finished; limit += 613) {
    SCOPED_TRACE("disk full after " + std::to_string(limit) + " bytes");
    Board board;
    WriteWholeBoard(board);
    const auto wwiv_before = Snapshot(board.d_root());
    FaultyDisk disk;
    disk.FullAfter(limit);
    const RunResult run = board.Run(WholeBoardAnswers(), {}, disk);
    if (run.exit_code == 0) {
      finished = true;
    } else {
      ++failures;
      ExpectErrorEnd(run, 61, "pelorin: write C:\\VBBS");
      ExpectWholeRecords(board.vbbs());
    }
    EXPECT_EQ(Snapshot(board.d_root()), wwiv_before);
    if (HasFailure()) break;
  }
  EXPECT_TRUE(finished) << "the whole board never fitted";
  EXPECT_GT(failures, 10);
}

// An extracted member is renamed into place when whole: when the rename fails the member is
// missing with a warning naming it, the run goes on, and the part written is not left behind.
// Whatever a step throws, the run ends as on a failure: the reason said, the warnings so far in
// the closing report, the WWIV tree untouched.
TEST(UnexpectedFailure, AStepOutOfMemoryStillGivesTheClosingReport) {
  Board board;
  WriteWholeBoard(board);
  // A second GUEST: a warning of the user step, before the memory runs out in the next.
  WwivUser guest;
  guest.name = "GUEST";
  WriteFile(board.data() / "USER.LST", UserList({WwivUser{}, guest, guest}));
  const auto wwiv_before = Snapshot(board.d_root());
  FaultyDisk disk;
  disk.ExhaustMemoryOnOpen("VOTING.DAT");
  const RunResult run = board.Run(WholeBoardAnswers(), {}, disk);
  EXPECT_EQ(run.exit_code, 1) << run.err;
  EXPECT_NE(run.err.find("pelorin: the conversion stopped on the memory ran out; files written so "
                         "far are kept.\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(" warning"), std::string::npos) << run.err;
  EXPECT_EQ(Snapshot(board.d_root()), wwiv_before);
}

// The check runs the same steps: there it is a problem of the installation folder naming the
// step, and the check goes on to its whole report (what the steps after it read counted too).
TEST(UnexpectedFailure, AStepOutOfMemoryInTheCheckIsAProblemOfItsReport) {
  Board board;
  WriteWholeBoard(board);
  const auto wwiv_before = Snapshot(board.d_root());
  const auto vbbs_before = Snapshot(board.vbbs());
  dos::DryRunDisk dry_run;
  FaultyDisk disk(dry_run);
  disk.ExhaustMemoryOnOpen("VOTING.DAT");
  StepRig rig(board, {}, {}, disk);
  CheckOptions options;
  options.wwiv_dir = "D:\\WWIV";
  const CheckResult check = RunCheck(rig.machine, rig.console, options);
  EXPECT_EQ(check.exit_code, 1) << check.report;
  EXPECT_FALSE(check.stopped);
  EXPECT_NE(check.report.find("\n1 problem found, by file:\n"
                              "C:\\VBBS: a conversion stops here (the memory ran out), in the "
                              "voting questions\n"),
            std::string::npos)
      << check.report;
  EXPECT_NE(check.report.find("\n  sub-boards:       2, with 3 messages\n"), std::string::npos)
      << check.report;
  EXPECT_EQ(Snapshot(board.d_root()), wwiv_before);
  EXPECT_EQ(Snapshot(board.vbbs()), vbbs_before);
}

TEST(FailedRename, LeavesNoPartOfTheMemberAndTheRunGoesOn) {
  Board board;
  WriteWholeBoard(board);
  FaultyDisk disk;
  disk.FailRename("STRINGS.LIT", EIO);
  const RunResult run = board.Run(WholeBoardAnswers(), {}, disk);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(AnyHolds(run.warnings,
                       "C:\\VBBS\\VBBS531.ZIP: cannot extract STRINGS.LIT: Input/output error"));
  EXPECT_FALSE(Exists(board.vbbs() / "SCRIPTS" / "STRINGS.LIT"));
  EXPECT_TRUE(Exists(board.vbbs() / "SCRIPTS" / "LOGON.V"));
  for (const auto& [name, bytes] : Snapshot(board.vbbs())) {
    EXPECT_EQ(name.find(".pelorin-"), std::string::npos) << name << " was left behind";
  }
}

struct TargetFault {
  const char* what;
  std::function<void(const Board&, FaultyDisk&)> damage;
  int error;
  const char* path;  // what stderr names
};

void PrintTo(const TargetFault& fault, std::ostream* os) {
  *os << fault.what;
}

class TargetFaults : public ::testing::TestWithParam<TargetFault> {};

TEST_P(TargetFaults, EndOnTheTrapNamingThePath) {
  const TargetFault& fault = GetParam();
  Board board;
  WriteWholeBoard(board);
  FaultyDisk disk;
  fault.damage(board, disk);
  const auto wwiv_before = Snapshot(board.d_root());
  const RunResult run = board.Run(WholeBoardAnswers(), {}, disk);
  ExpectErrorEnd(run, fault.error, fault.path);
  ExpectWholeRecords(board.vbbs());
  EXPECT_EQ(Snapshot(board.d_root()), wwiv_before);
}

INSTANTIATE_TEST_SUITE_P(
    Robustness, TargetFaults,
    ::testing::Values(
        // A folder where the program writes a file.
        TargetFault{
            "MainCfgIsAFolder",
            [](const Board& b, FaultyDisk&) { fs::create_directories(b.vbbs() / "MAIN.CFG"); }, 75,
            "C:\\VBBS\\MAIN.CFG"},
        // A file where the program makes a folder: made as guarded, entered later.
        TargetFault{
            "DatabaseIsAFile",
            [](const Board& b, FaultyDisk&) { WriteFile(b.vbbs() / "DATABASE", "not a folder"); },
            76, "DATABASE"},
        TargetFault{"UserFileIsAFolder",
                    [](const Board& b, FaultyDisk&) {
                      fs::create_directories(b.vbbs() / "DATA" / "USERFILE.DAT");
                    },
                    75, "C:\\VBBS\\DATA\\USERFILE.DAT"},
        // A read-only target: no name in it can be made.
        TargetFault{"ReadOnlyTarget",
                    [](const Board& b, FaultyDisk& disk) { disk.ReadOnly(b.vbbs()); }, 75,
                    "C:\\VBBS"},
        // A file of the target that the disk refuses to open (it is written under a name of its
        // own, then put in place).
        TargetFault{"MainCfgRefused",
                    [](const Board&, FaultyDisk& disk) {
                      disk.FailOpen("MAIN.CFG", EIO);
                      disk.FailOpen(".pelorin-MAIN.CFG", EIO);
                    },
                    51, "C:\\VBBS\\MAIN.CFG"},
        // WWIV files that cannot be read.
        TargetFault{"UserListIsAFolder",
                    [](const Board& b, FaultyDisk&) {
                      fs::remove(b.data() / "USER.LST");
                      fs::create_directories(b.data() / "USER.LST");
                    },
                    75, "D:\\WWIV\\DATA\\USER.LST"},
        TargetFault{"BlockFileIsAFolder",
                    [](const Board& b, FaultyDisk&) {
                      fs::remove(b.msgs() / "GENERAL.DAT");
                      fs::create_directories(b.msgs() / "GENERAL.DAT");
                    },
                    75, "D:\\WWIV\\MSGS\\GENERAL.DAT"},
        TargetFault{"ListingIsAFolder",
                    [](const Board& b, FaultyDisk&) {
                      fs::remove(b.data() / "SYSOP.DIR");
                      fs::create_directories(b.data() / "SYSOP.DIR");
                    },
                    75, "D:\\WWIV\\DATA\\SYSOP.DIR"},
        TargetFault{"SubsDatUnreadable",
                    [](const Board&, FaultyDisk& disk) { disk.FailOpen("SUBS.DAT", EACCES); }, 75,
                    "D:\\WWIV\\DATA\\SUBS.DAT"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace pelorin::test
