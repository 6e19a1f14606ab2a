#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "dos/host_disk.h"
#include "support/fixture.h"

namespace pelorin::dos {
namespace {

// The disk's open as a typed result: the file, or the host's error with its words.
TEST(HostResult, AnOpenGivesTheFileOrTheHostError) {
  test::TempDir dir;
  test::WriteFile(dir.path() / "A.DAT", "abc");
  HostResult<std::unique_ptr<HostFile>> file =
      RealDisk().OpenFile(dir.path() / "A.DAT", OpenMode::kRead);
  ASSERT_TRUE(file) << file.error().text();
  std::uint64_t size = 0;
  EXPECT_EQ((*file)->Size(size), 0);
  EXPECT_EQ(size, 3u);

  HostResult<std::unique_ptr<HostFile>> missing =
      RealDisk().OpenFile(dir.path() / "NONE.DAT", OpenMode::kRead);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().number, ENOENT);
  EXPECT_EQ(missing.error().text(), std::strerror(ENOENT));
}

}  // namespace
}  // namespace pelorin::dos
