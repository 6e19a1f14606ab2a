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
      RealDisk().Open(dir.path() / "A.DAT", OpenMode::kRead);
  ASSERT_TRUE(file) << file.error().text();
  const HostResult<std::uint64_t> size = (*file)->Size();
  ASSERT_TRUE(size);
  EXPECT_EQ(*size, 3u);
  std::string bytes(8, '\0');
  const HostResult<std::size_t> got = (*file)->Read(bytes.data(), bytes.size());
  ASSERT_TRUE(got);
  EXPECT_EQ(bytes.substr(0, *got), "abc");
  EXPECT_EQ(*(*file)->Read(bytes.data(), bytes.size()), 0u);  // at the end

  HostResult<std::unique_ptr<HostFile>> missing =
      RealDisk().Open(dir.path() / "NONE.DAT", OpenMode::kRead);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().number, ENOENT);
  EXPECT_EQ(ErrnoOf(missing), ENOENT);
  EXPECT_EQ(ErrnoOf(file), 0);
  EXPECT_EQ(missing.error().text(), std::strerror(ENOENT));
}

// Each kind of host failure in its words: the errno's own (a link out of the drives in the
// platform's), the same file, a short copy with its sizes.
TEST(HostResult, EachKindOfFailureSaysWhatItIs) {
  struct Case {
    HostError error;
    HostError::Kind kind;
    std::string text;
  } cases[] = {
      {HostError{ENOSPC}, HostError::Kind::kErrno, std::strerror(ENOSPC)},
      {HostError{EXDEV}, HostError::Kind::kErrno,
       "a link on its way leads out of every mapped drive"},
      {HostError::SameFile(), HostError::Kind::kSameFile, "source and target are the same file"},
      {HostError::ShortCopy(3, 4096), HostError::Kind::kShortCopy,
       "the copy came out 3 of 4096 bytes"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.error.kind, c.kind) << c.text;
    EXPECT_EQ(c.error.text(), c.text);
  }
  EXPECT_TRUE(StatusOf(0));
  const HostStatus failed = StatusOf(EACCES);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().number, EACCES);
  EXPECT_EQ(failed.error().kind, HostError::Kind::kErrno);
}

}  // namespace
}  // namespace pelorin::dos
