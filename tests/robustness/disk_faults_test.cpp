// Faults of the disk under a whole run: the target fills up, cannot be written, or a WWIV file
// cannot be read. Each run ends on the error trap, says what failed where, leaves whole records
// only, and leaves the WWIV tree as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "dos/machine.h"
#include "robustness/robust_checks.h"
#include "support/wwiv_config.h"
#include "support/wwiv_whole.h"

namespace pelorin::test {
namespace {

// Disarms the full-disk hook however the test ends.
struct DiskFull {
  explicit DiskFull(std::int64_t bytes) { dos::ArmDiskFull(bytes); }
  ~DiskFull() { dos::ArmDiskFull(-1); }
};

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
    RunResult run;
    {
      DiskFull full(limit);
      run = board.Run(WholeBoardAnswers());
    }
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

struct TargetFault {
  const char* what;
  std::function<void(const Board&)> damage;
  int error;
  const char* path;  // what stderr names
  bool needs_non_root = false;
};

void PrintTo(const TargetFault& fault, std::ostream* os) {
  *os << fault.what;
}

class TargetFaults : public ::testing::TestWithParam<TargetFault> {};

TEST_P(TargetFaults, EndOnTheTrapNamingThePath) {
  const TargetFault& fault = GetParam();
  if (fault.needs_non_root && ::geteuid() == 0) {
    GTEST_SKIP() << "access rights do not bind the superuser";
  }
  Board board;
  WriteWholeBoard(board);
  fault.damage(board);
  const auto wwiv_before = Snapshot(board.d_root());
  const RunResult run = board.Run(WholeBoardAnswers());
  ExpectErrorEnd(run, fault.error, fault.path);
  ExpectWholeRecords(board.vbbs());
  EXPECT_EQ(Snapshot(board.d_root()), wwiv_before);
  fs::permissions(board.vbbs(), fs::perms::owner_all, fs::perm_options::add);
}

INSTANTIATE_TEST_SUITE_P(
    Robustness, TargetFaults,
    ::testing::Values(
        // A folder where the program writes a file.
        TargetFault{"MainCfgIsAFolder",
                    [](const Board& b) { fs::create_directories(b.vbbs() / "MAIN.CFG"); }, 75,
                    "C:\\VBBS\\MAIN.CFG"},
        // A file where the program makes a folder: made as guarded, entered later.
        TargetFault{"DatabaseIsAFile",
                    [](const Board& b) { WriteFile(b.vbbs() / "DATABASE", "not a folder"); }, 76,
                    "DATABASE"},
        TargetFault{
            "UserFileIsAFolder",
            [](const Board& b) { fs::create_directories(b.vbbs() / "DATA" / "USERFILE.DAT"); }, 75,
            "C:\\VBBS\\DATA\\USERFILE.DAT"},
        // A read-only target (binds only for a user other than the superuser).
        TargetFault{"ReadOnlyTarget",
                    [](const Board& b) {
                      fs::permissions(
                          b.vbbs(),
                          fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                          fs::perm_options::remove);
                    },
                    75, "C:\\VBBS", true},
        // WWIV files that cannot be read.
        TargetFault{"UserListIsAFolder",
                    [](const Board& b) {
                      fs::remove(b.data() / "USER.LST");
                      fs::create_directories(b.data() / "USER.LST");
                    },
                    75, "D:\\WWIV\\DATA\\USER.LST"},
        TargetFault{"BlockFileIsAFolder",
                    [](const Board& b) {
                      fs::remove(b.msgs() / "GENERAL.DAT");
                      fs::create_directories(b.msgs() / "GENERAL.DAT");
                    },
                    75, "D:\\WWIV\\MSGS\\GENERAL.DAT"},
        TargetFault{"ListingIsAFolder",
                    [](const Board& b) {
                      fs::remove(b.data() / "SYSOP.DIR");
                      fs::create_directories(b.data() / "SYSOP.DIR");
                    },
                    75, "D:\\WWIV\\DATA\\SYSOP.DIR"},
        TargetFault{"SubsDatUnreadable",
                    [](const Board& b) { fs::permissions(b.data() / "SUBS.DAT", fs::perms::none); },
                    75, "D:\\WWIV\\DATA\\SUBS.DAT", true}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace pelorin::test
