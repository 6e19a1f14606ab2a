// The platform's one copy, whole or not at all, on the real disk (in the kernel) and on a disk
// that copies the plain way (the bytes under a name of their own, then a rename); and a dry run,
// which copies nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dos/host_disk.h"
#include "support/fixture.h"
#include "support/memory_disk.h"

namespace pelorin::dos {
namespace {

using test::TempDir;

std::vector<std::string> Names(HostDisk& disk, const fs::path& folder) {
  std::vector<std::string> names;
  disk.List(folder, [&](std::string_view name, HostType) { names.emplace_back(name); });
  std::sort(names.begin(), names.end());
  return names;
}

std::string Bytes(HostDisk& disk, const fs::path& host) {
  HostResult<std::unique_ptr<HostFile>> opened = disk.Open(host, OpenMode::kRead);
  if (!opened) return "(missing)";
  const std::unique_ptr<HostFile> file = std::move(opened).value();
  std::string out(64, '\0');
  const HostResult<std::size_t> got = file->Read(out.data(), out.size());
  out.resize(got ? *got : 0);
  file->Close();
  return out;
}

void Put(HostDisk& disk, const fs::path& host, std::string_view bytes) {
  HostResult<std::unique_ptr<HostFile>> file = disk.Open(host, OpenMode::kOutput);
  ASSERT_TRUE(file) << host;
  ASSERT_EQ((*file)->Write(bytes), 0);
  ASSERT_EQ((*file)->Close(), 0);
}

TEST(WholeCopy, ACopyStandsUnderItsNameOnlyWholeOnEitherWay) {
  TempDir temp;
  MemoryDisk memory;
  struct Way {
    const char* name;
    HostDisk& disk;
  } ways[] = {{"in the kernel", RealDisk()}, {"the plain way", memory}};
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    HostDisk& disk = way.disk;
    const fs::path folder = temp.path() / way.name;
    if (&disk == &memory) {
      memory.Put(folder / "SOURCE.DAT", "eleven byte");  // with its folders
    } else {
      ASSERT_EQ(disk.MakeFolder(folder), 0);
      Put(disk, folder / "SOURCE.DAT", "eleven byte");
    }
    Put(disk, folder / "OLD.DAT", "old");
    Put(disk, folder / "KEPT.DAT", "kept");
    HostResult<std::unique_ptr<HostFile>> source =
        disk.Open(folder / "SOURCE.DAT", OpenMode::kRead);
    ASSERT_TRUE(source);
    const std::unique_ptr<HostFile> in = std::move(source).value();

    std::uint64_t copied = 0;
    EXPECT_TRUE(disk.CopyWhole(*in, folder / "NEW.DAT", 11, &copied));
    EXPECT_EQ(copied, 11u);
    EXPECT_TRUE(disk.CopyWhole(*in, folder / "OLD.DAT", 11, &copied));
    HostResult<std::unique_ptr<HostFolder>> reached = disk.HoldFolder(folder);
    ASSERT_TRUE(reached) << reached.error().text();
    std::unique_ptr<HostFolder> held = std::move(reached).value();
    EXPECT_TRUE(held->CopyWhole(*in, "HELD.DAT", 11, &copied));
    // A source shorter than it was said to be: the copy is not put in the old file's place, and
    // the failure says by how much.
    for (const HostStatus cut : {held->CopyWhole(*in, "KEPT.DAT", 12, &copied),
                                 disk.CopyWhole(*in, folder / "SHORT.DAT", 12, &copied)}) {
      ASSERT_FALSE(cut);
      EXPECT_EQ(cut.error().kind, HostError::Kind::kShortCopy);
      EXPECT_EQ(cut.error().text(), "the copy came out 11 of 12 bytes");
      EXPECT_EQ(copied, 11u);
    }
    in->Close();

    EXPECT_EQ(Bytes(disk, folder / "NEW.DAT"), "eleven byte");
    EXPECT_EQ(Bytes(disk, folder / "OLD.DAT"), "eleven byte");
    EXPECT_EQ(Bytes(disk, folder / "HELD.DAT"), "eleven byte");
    EXPECT_EQ(Bytes(disk, folder / "KEPT.DAT"), "kept");
    // Nothing under a name of its own is left, nor the short copy under its name.
    EXPECT_EQ(Names(disk, folder), (std::vector<std::string>{"HELD.DAT", "KEPT.DAT", "NEW.DAT",
                                                             "OLD.DAT", "SOURCE.DAT"}));
  }
}

TEST(WholeCopy, ADryRunCountsEachCopyUnderItsTargetAndWritesNothing) {
  MemoryDisk memory;
  memory.Put("/c/SOURCE.DAT", "bytes");
  DryRunDisk dry(memory);
  HostResult<std::unique_ptr<HostFile>> source = dry.Open("/c/SOURCE.DAT", OpenMode::kRead);
  ASSERT_TRUE(source);
  const std::unique_ptr<HostFile> in = std::move(source).value();
  std::uint64_t copied = kUncounted;
  EXPECT_TRUE(dry.CopyWhole(*in, "/c/ONE.DAT", 5, &copied));
  HostResult<std::unique_ptr<HostFolder>> reached = dry.HoldFolder("/c");
  ASSERT_TRUE(reached);
  std::unique_ptr<HostFolder> held = std::move(reached).value();
  EXPECT_TRUE(held->CopyWhole(*in, "TWO.DAT", 5, &copied));
  ASSERT_EQ(dry.changes().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(dry.changes()[i].kind, DryRunDisk::Change::kCopy);
    EXPECT_EQ(dry.changes()[i].path, fs::path(i == 0 ? "/c/ONE.DAT" : "/c/TWO.DAT"));
  }
  EXPECT_EQ(Names(memory, "/c"), std::vector<std::string>{"SOURCE.DAT"});
}

}  // namespace
}  // namespace pelorin::dos
