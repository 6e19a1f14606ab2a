// Reads and writes below a drive go from a descriptor of its folder: a folder swapped for a link
// to a place outside every drive, back and forth while files are copied into it, gets nothing
// written there; a link inside the drives still leads where it points. Both with openat2 and with
// the walk by components a kernel without it gets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "common/error.h"
#include "dos/machine.h"
#include "support/copy_each.h"
#include "support/fixture.h"

namespace pelorin::dos {
namespace {

using test::ReadFile;
using test::TempDir;
using test::WriteFile;

struct Walk {
  const char* name;
  bool by_components;
};

class Confinement : public ::testing::TestWithParam<Walk> {
 protected:
  void SetUp() override {
    if (GetParam().by_components) {
      ::setenv("PELORIN_WALK_BY_COMPONENTS", "1", 1);
    } else {
      ::unsetenv("PELORIN_WALK_BY_COMPONENTS");
    }
  }
  void TearDown() override { ::unsetenv("PELORIN_WALK_BY_COMPONENTS"); }
  TempDir temp_;
};

TEST_P(Confinement, AFolderSwappedForALinkOutsideMidCopyGetsNothingWrittenThere) {
  const fs::path c = temp_.path() / "c", d = temp_.path() / "d";
  const fs::path outside = temp_.path() / "outside";
  const fs::path sysop = c / "VBBS" / "SYSOP";
  fs::create_directories(sysop);
  fs::create_directories(outside);
  std::vector<std::string> names;
  for (int i = 0; i < 400; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%04d.DAT", i);
    names.emplace_back(name);
    WriteFile(d / "AREA" / name, std::string(64, 'f'));
  }
  Machine m({{'C', c}, {'D', d}}, c / "VBBS");
  m.SetWarningSink([](const std::string&, const std::string&) {});
  std::atomic<bool> stop{false};
  std::atomic<int> swaps{0};
  // The installation's owner swaps the folder for a link to the outside and back, as fast as it
  // can.
  std::thread swapper([&] {
    const fs::path real = c / "VBBS" / "SYSOP.REAL";
    // A copy that finds no folder makes a file of its name: put out of the way, so the folder
    // comes back.
    auto restore = [&] {
      ::unlink(sysop.c_str());
      ::rename(real.c_str(), sysop.c_str());
    };
    while (!stop) {
      if (::rename(sysop.c_str(), real.c_str()) != 0) {
        restore();
        std::this_thread::yield();
        continue;
      }
      ::symlink(outside.c_str(), sysop.c_str());
      std::this_thread::yield();
      ::unlink(sysop.c_str());
      if (::rename(real.c_str(), sysop.c_str()) != 0) restore();
      ++swaps;
    }
  });
  // Three seconds of copies, and on a loaded machine longer, until the swapper has had its turns
  // (a minute at most): the finding is what lands outside, not how fast either side goes.
  int rounds = 0;
  const auto start = std::chrono::steady_clock::now();
  auto enough = [&] {
    const auto spent = std::chrono::steady_clock::now() - start;
    if (spent > std::chrono::seconds(60)) return true;
    return spent > std::chrono::seconds(3) && swaps.load() > 10 && rounds > 3;
  };
  for (; !enough(); ++rounds) {
    try {
      m.ChangeDrive("D:");
      m.ChangeDirectory("D:\\AREA");
      test::CopyEachOf(m, names, "C:\\VBBS\\SYSOP");
    } catch (const DosError&) {
      // A copy refused mid-swap ends the round, not the test.
    }
  }
  stop = true;
  swapper.join();
  EXPECT_GT(swaps.load(), 10);
  EXPECT_GT(rounds, 3);
  std::size_t outside_files = 0;
  for (const auto& entry : fs::directory_iterator(outside)) {
    (void)entry;
    ++outside_files;
  }
  EXPECT_EQ(outside_files, 0u) << "files written outside every drive in " << rounds
                               << " rounds of copies";
}

TEST_P(Confinement, ALinkInsideTheDrivesLeadsWhereItPoints) {
  const fs::path c = temp_.path() / "c", d = temp_.path() / "d";
  fs::create_directories(c / "VBBS");
  fs::create_directories(d / "SHARED");
  WriteFile(d / "AREA" / "A.DAT", "a");
  // C:\VBBS\SYSOP is a link to D:\SHARED: another drive, resolved by the program itself.
  fs::create_directory_symlink(d / "SHARED", c / "VBBS" / "SYSOP");
  Machine m({{'C', c}, {'D', d}}, c / "VBBS");
  m.ChangeDrive("D:");
  m.ChangeDirectory("D:\\AREA");
  const CopyResult copied = test::CopyEachOf(m, {"A.DAT"}, "C:\\VBBS\\SYSOP");
  EXPECT_EQ(copied.copied, 1) << (copied.failed.empty() ? "" : copied.failed[0].error.text());
  EXPECT_EQ(ReadFile(d / "SHARED" / "A.DAT"), "a");
  File out = m.OpenOutput("C:\\VBBS\\SYSOP\\B.DAT");
  out.Write("b");
  out.Close();
  EXPECT_EQ(ReadFile(d / "SHARED" / "B.DAT"), "b");
}

// The disk itself, asked by path for what lies through a link out of every drive: nothing is
// made there, whatever the call, and the reason says why.
TEST_P(Confinement, TheDiskRefusesEveryCallThroughALinkOutOfTheDrives) {
  const fs::path c = temp_.path() / "c", outside = temp_.path() / "outside";
  fs::create_directories(c);
  WriteFile(outside / "SECRET.TXT", "secret");
  fs::create_directory_symlink(outside, c / "LINK");
  HostDisk& disk = RealDisk();
  disk.Confine(c);
  EXPECT_EQ(ErrnoOf(disk.Open(c / "LINK" / "NEW.DAT", OpenMode::kOutput)), EXDEV);
  EXPECT_EQ(ErrnoOf(disk.Open(c / "LINK" / "SECRET.TXT", OpenMode::kRead)), EXDEV);
  EXPECT_EQ(disk.MakeFolder(c / "LINK" / "SUB"), EXDEV);
  EXPECT_EQ(disk.RemoveFile(c / "LINK" / "SECRET.TXT"), EXDEV);
  EXPECT_EQ(disk.List(c / "LINK", [](std::string_view, HostType) {}), EXDEV);
  EXPECT_EQ(HostReason(EXDEV), "a link on its way leads out of every mapped drive");
  std::map<std::string, Bytes> want{{"SECRET.TXT", "secret"}};
  EXPECT_EQ(test::Snapshot(outside), want);
}

INSTANTIATE_TEST_SUITE_P(Dos, Confinement,
                         ::testing::Values(Walk{"Openat2", false}, Walk{"ByComponents", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pelorin::dos
