// A real full disk: the VBBS drive on a small memory file system (only where the test may mount
// one). The run ends on the error trap and leaves whole records only.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include "dos/machine.h"
#include "robustness/robust_checks.h"
#include "support/wwiv_config.h"
#include "support/wwiv_whole.h"

namespace pelorin::test {
namespace {

// A memory file system of `bytes` mounted on `folder`, unmounted when the object goes.
class SmallDisk {
 public:
  SmallDisk(const fs::path& folder, std::size_t bytes) : folder_(folder) {
    fs::create_directories(folder);
    const std::string options = "size=" + std::to_string(bytes);
    mounted_ = ::mount("pelorin-test", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  ~SmallDisk() {
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

 private:
  fs::path folder_;
  bool mounted_ = false;
};

TEST(RealDiskFull, TheRunEndsOnTheTrapWithWholeRecords) {
  int failures = 0;
  for (std::size_t pages = 1; pages <= 64; ++pages) {
    SCOPED_TRACE(std::to_string(pages) + " pages");
    Board board;
    WriteWholeBoard(board);
    // The VBBS folder moves onto the small disk, with the distribution in it.
    const fs::path saved = board.c_root() / "SAVED";
    fs::rename(board.vbbs(), saved);
    SmallDisk disk(board.vbbs(), pages * 4096);
    if (!disk.mounted()) GTEST_SKIP() << "no memory file system can be mounted here";
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(saved)) {
      fs::copy(e.path(), board.vbbs() / e.path().filename(), ec);
      if (ec) break;
    }
    if (ec) continue;  // the distribution alone does not fit yet
    const auto wwiv_before = Snapshot(board.d_root());
    const RunResult run = board.Run(Answers(WwivBoard{}));
    if (run.exit_code == 0) break;
    ++failures;
    ExpectErrorEnd(run, 61, "C:\\VBBS");
    ExpectWholeRecords(board.vbbs());
    EXPECT_EQ(Snapshot(board.d_root()), wwiv_before);
    if (HasFailure()) break;
  }
  EXPECT_GT(failures, 0);
}

// What does not fit is not left behind cut short: an extracted member or a copied file that the
// disk could not hold is removed, and the warning or failure names it.
TEST(RealDiskFull, AMemberOrACopyThatDoesNotFitIsNotLeftCutShort) {
  TempDir temp;
  const fs::path small = temp.path() / "SMALL";
  SmallDisk disk(small, 8 * 4096);
  if (!disk.mounted()) GTEST_SKIP() << "no memory file system can be mounted here";
  // Random-looking bytes do not shrink in the archive, which stays outside the small disk.
  Bytes big(64 * 1024, '\0');
  std::uint32_t x = 12345;
  for (char& c : big) c = static_cast<char>((x = x * 1103515245 + 12345) >> 24);
  WriteZip(temp.path() / "BIG.ZIP", {{"FITS.TXT", "small"}, {"BIG.EXE", big}});
  WriteFile(temp.path() / "BIG.DAT", big);

  dos::Machine machine({{'C', temp.path()}}, small);
  std::vector<std::string> warnings;
  machine.SetWarningSink(
      [&](const std::string& file, const std::string& w) { warnings.push_back(file + ": " + w); });
  machine.Unzip("C:\\BIG.ZIP");
  EXPECT_EQ(ReadFile(small / "FITS.TXT"), "small");
  EXPECT_FALSE(Exists(small / "BIG.EXE")) << "a cut BIG.EXE was left";
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings.back().find("BIG.EXE"), std::string::npos) << warnings.back();

  const dos::CopyResult copy = machine.Copy("C:\\BIG.DAT", "C:\\SMALL");
  EXPECT_EQ(copy.copied, 0);
  ASSERT_EQ(copy.failed.size(), 1u);
  EXPECT_EQ(copy.failed[0].name, "BIG.DAT") << copy.failed[0].error.text();
  EXPECT_FALSE(Exists(small / "BIG.DAT")) << "a cut BIG.DAT was left";
}

}  // namespace
}  // namespace pelorin::test
