// What the fast paths of the platform layer could get wrong: a name found only without regard to
// case after the exact name missed, a folder listed once for the run and changed between two
// areas, copies onto an existing file (under another case), onto itself, and cut short by a full
// disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "common/error.h"
#include "dos/machine.h"
#include "support/copy_each.h"
#include "support/counting_disk.h"
#include "support/faulty_disk.h"
#include "support/fixture.h"

namespace pelorin::dos {
namespace {

using test::Exists;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

// cd on a drive, and that drive made current, as a step enters an area's folder.
void Enter(Machine& m, std::string_view path) {
  m.ChangeDrive(path.substr(0, 2));
  m.ChangeDirectory(path);
}

class LookupTest : public ::testing::Test {
 protected:
  fs::path c() const { return temp_.path() / "c"; }
  fs::path d() const { return temp_.path() / "d"; }
  Machine Make(HostDisk& disk = RealDisk()) {
    fs::create_directories(c() / "VBBS");
    fs::create_directories(d());
    return Machine({{'C', c()}, {'D', d()}}, c() / "VBBS", disk);
  }
  TempDir temp_;
};

TEST_F(LookupTest, ANameFoundOnlyWithoutRegardToCaseAfterTheExactOneMissed) {
  struct Case {
    const char* on_disk;  // names in D:\AREA, "|" between them, with their bytes as the name
    const char* asked;
    const char* found;  // nullptr: nothing
  } cases[] = {
      {"readme.txt", "README.TXT", "readme.txt"},
      {"ReadMe.Txt|README.TXT", "README.TXT", "README.TXT"},  // exact first
      {"readme.TXT|ReadMe.txt", "README.TXT", "ReadMe.txt"},  // else the first in order
      {"Sub/FILE.DAT", "SUB\\file.dat", "Sub/FILE.DAT"},      // a folder on the way, too
      {"readme.txt", "READ.ME", nullptr},
      {"Folder/x", "FOLDER", nullptr},  // a folder is not opened as a file
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.on_disk) + " asked as " + k.asked);
    fs::remove_all(d());
    std::string names = k.on_disk;
    for (std::size_t at = 0; at <= names.size();) {
      std::size_t bar = std::min(names.find('|', at), names.size());
      const std::string name = names.substr(at, bar - at);
      WriteFile(d() / "AREA" / name, name);
      at = bar + 1;
    }
    Machine m = Make();
    Enter(m, "D:\\AREA");
    std::optional<File> file = m.OpenIfThere(k.asked);
    ASSERT_EQ(file.has_value(), k.found != nullptr);
    if (!k.found) continue;
    EXPECT_EQ(file->ReadAll(), k.found);
    EXPECT_EQ(m.OpenReadOnly(k.asked).ReadAll(), k.found);
    EXPECT_EQ(m.Find(k.asked), d() / "AREA" / k.found);
  }
}

TEST_F(LookupTest, AFolderChangedBetweenTwoAreasIsLookedUpAfresh) {
  WriteFile(d() / "area" / "FILE.TXT", "first");
  Machine m = Make();
  Enter(m, "D:\\AREA");
  EXPECT_EQ(m.OpenReadOnly("FILE.TXT").ReadAll(), "first");
  EXPECT_EQ(m.OpenReadOnly("D:\\AREA\\FILE.TXT").ReadAll(), "first");
  EXPECT_FALSE(m.OpenIfThere("LATE.TXT"));
  Enter(m, "C:\\VBBS");

  // Between the areas: the folder found without regard to case gets an exact twin, and the old
  // one a new file.
  WriteFile(d() / "AREA" / "FILE.TXT", "second");
  WriteFile(d() / "area" / "late.txt", "late");
  EXPECT_EQ(m.OpenReadOnly("D:\\AREA\\FILE.TXT").ReadAll(), "second");
  Enter(m, "D:\\AREA");
  EXPECT_EQ(m.OpenReadOnly("FILE.TXT").ReadAll(), "second");
  EXPECT_EQ(m.CurrentDirectory(), "D:\\AREA");
  fs::rename(d() / "AREA", d() / "GONE");
  Enter(m, "D:\\AREA");
  EXPECT_EQ(m.OpenReadOnly("LATE.TXT").ReadAll(), "late");
}

// A board's folders, unchanged since long before the run: each is listed once, however often the
// run comes back to it, and a name it does not hold is not opened at all.
TEST_F(LookupTest, AFolderIsListedOnceForTheRunAndAKnownMissOpensNothing) {
  constexpr int kNames = 300;
  for (int n = 0; n < kNames; ++n) {
    WriteFile(d() / "Msgs" / ("Msg" + std::to_string(n)), std::to_string(n));
  }
  WriteFile(d() / "Msgs" / "EXACT.DAT", "exact");
  test::Backdate(d());
  test::CountingDisk disk;
  Machine m = Make(disk);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    Enter(m, "D:\\MSGS");
    for (int n = round; n < kNames; n += 7) {
      std::optional<File> file = m.OpenIfThere("MSG" + std::to_string(n));
      ASSERT_TRUE(file);
      EXPECT_EQ(file->ReadAll(), std::to_string(n));
      EXPECT_FALSE(m.OpenIfThere("NONE" + std::to_string(n)));
      EXPECT_FALSE(m.Find("D:\\MSGS\\GONE" + std::to_string(n)));
    }
    EXPECT_EQ(m.OpenReadOnly("EXACT.DAT").ReadAll(), "exact");
    Enter(m, "C:\\VBBS");
    EXPECT_EQ(m.OpenReadOnly("D:\\MSGS\\MSG5").ReadAll(), "5");
  }
  const test::CountingDisk::Counts msgs = disk.Of(d() / "Msgs");
  EXPECT_EQ(msgs.listings, 1);
  EXPECT_EQ(msgs.missed_opens, 1);  // the first name, tried as it stands before any listing
  EXPECT_EQ(msgs.missed_infos, 0);
  EXPECT_EQ(disk.Of(d()).listings, 1);

  // Changed between two areas: listed again, once.
  WriteFile(d() / "Msgs" / "late.txt", "late");
  Enter(m, "D:\\MSGS");
  EXPECT_EQ(m.OpenReadOnly("LATE.TXT").ReadAll(), "late");
  EXPECT_EQ(disk.Of(d() / "Msgs").listings, 2);
}

// A folder the run writes in: the files and folders the run makes there join its index, so they
// are found again, and other names missed, without another listing; a folder just made is known
// empty without one.
TEST_F(LookupTest, NamesTheRunMakesJoinTheFolderIndex) {
  WriteFile(c() / "VBBS" / "Old.cfg", "old");
  test::Backdate(c());
  test::CountingDisk disk;
  Machine m = Make(disk);
  Enter(m, "C:\\VBBS");
  EXPECT_FALSE(m.OpenIfThere("NONE.CFG"));  // lists the folder once
  for (int n = 0; n < 10; ++n) {
    File out = m.OpenOutput("MADE" + std::to_string(n) + ".CFG");
    out.Write(std::to_string(n));
    out.Close();
  }
  m.MakeDirectory("DATABASE");
  for (int n = 0; n < 10; ++n) {
    EXPECT_EQ(m.OpenReadOnly("made" + std::to_string(n) + ".cfg").ReadAll(), std::to_string(n));
    EXPECT_FALSE(m.OpenIfThere("NONE" + std::to_string(n)));
    EXPECT_FALSE(m.OpenIfThere("DATABASE\\NONE" + std::to_string(n)));
  }
  EXPECT_EQ(m.OpenReadOnly("OLD.CFG").ReadAll(), "old");
  EXPECT_TRUE(m.IsDirectory("database"));
  EXPECT_EQ(disk.Of(c() / "VBBS").listings, 1);
  EXPECT_EQ(disk.Of(c() / "VBBS" / "DATABASE").listings, 0);
  EXPECT_EQ(ReadFile(c() / "VBBS" / "MADE3.CFG"), "3");
}

TEST_F(LookupTest, ACopyOntoAnExistingFileReplacesItUnderItsOwnName) {
  WriteFile(d() / "AREA" / "TOOLS.ZIP", "new tools");
  WriteFile(d() / "AREA" / "readme", "read me");
  WriteFile(c() / "VBBS" / "FILES" / "tools.zip", "old tools, and longer");
  WriteFile(c() / "VBBS" / "FILES" / "README", "old");
  Machine m = Make();
  Enter(m, "D:\\AREA");
  const CopyResult result =
      test::CopyEachOf(m, {"tools.zip", "README", "MISSING.ARJ"}, "C:\\VBBS\\FILES");
  EXPECT_EQ(result.copied, 2);
  EXPECT_TRUE(result.failed.empty());
  EXPECT_EQ(ReadFile(c() / "VBBS" / "FILES" / "tools.zip"), "new tools");
  EXPECT_EQ(ReadFile(c() / "VBBS" / "FILES" / "README"), "read me");
  EXPECT_FALSE(Exists(c() / "VBBS" / "FILES" / "TOOLS.ZIP"));
  EXPECT_FALSE(Exists(c() / "VBBS" / "FILES" / "readme"));
  EXPECT_FALSE(Exists(c() / "VBBS" / "FILES" / "MISSING.ARJ"));
}

// A run of copies reaches its target folder once, and makes every file in that very folder: one
// renamed mid-run keeps getting them, a folder made under its old name gets none.
TEST_F(LookupTest, ACopyRunOpensItsTargetFolderOnceAndCopiesIntoThatFolder) {
  std::vector<std::string> names;
  for (int n = 0; n < 40; ++n) {
    names.push_back("FILE" + std::to_string(n) + ".ZIP");
    WriteFile(d() / "AREA" / names.back(), "bytes of " + names.back());
  }
  WriteFile(c() / "VBBS" / "FILES" / "file3.zip", "old, and longer than the new one");
  test::CountingDisk disk;
  Machine m = Make(disk);
  Enter(m, "D:\\AREA");
  const fs::path files = c() / "VBBS" / "FILES", moved = c() / "VBBS" / "MOVED";
  std::size_t at = 0;
  const int copied = m.CopyEach(
      [&]() -> std::optional<std::string> {
        if (at == 20) {  // halfway, the folder goes under another name and a new one takes its own
          fs::rename(files, moved);
          fs::create_directory(files);
        }
        if (at == names.size()) return std::nullopt;
        return names[at++];
      },
      "C:\\VBBS\\FILES", [](const CopyFailure& failure) { ADD_FAILURE() << failure.name; });
  EXPECT_EQ(copied, 40);
  EXPECT_EQ(disk.Of(files).folder_opens, 1);
  // The file there already is replaced under its own name, nothing else is left.
  for (const std::string& name : names) {
    const fs::path path = moved / (name == "FILE3.ZIP" ? "file3.zip" : name);
    EXPECT_EQ(ReadFile(path), "bytes of " + name) << name;
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(moved), fs::directory_iterator()), 40);
  EXPECT_TRUE(fs::is_empty(files));
}

// Each way a copy can fail, in the words the warnings give it.
TEST(CopyError, EachKindSaysWhatKeptTheFile) {
  using Kind = CopyError::Kind;
  struct Case {
    CopyError error;
    const char* text;
  } cases[] = {
      {{.kind = Kind::kHost, .host = HostError{EACCES}}, "Permission denied"},
      {{.kind = Kind::kHost, .host = HostError::ShortCopy(5, 9)}, "the copy came out 5 of 9 bytes"},
      {{.kind = Kind::kSourceLinkOut, .link = {LinkRefusal::Kind::kLeadsNowhere}},
       "the source is a link that leads nowhere"},
      {{.kind = Kind::kTargetLinkOut, .link = {LinkRefusal::Kind::kLeadsOut, "/srv/elsewhere"}},
       "the target is a link to /srv/elsewhere, outside every mapped drive"},
      {{.kind = Kind::kTargetIsFolder}, "the target is a folder"},
      {{.kind = Kind::kNoTarget, .detail = "no such drive"}, "no such drive"},
      {{.kind = Kind::kNoFolder, .detail = "C:\\VBBS\\GONE"},
       "there is no folder C:\\VBBS\\GONE to move it to"},
      {{.kind = Kind::kNotDeleted, .host = HostError{EROFS}},
       "copied, but the original cannot be deleted (Read-only file system)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.error.text(), c.text);
}

TEST_F(LookupTest, ACopyOntoItselfFailsAndLeavesTheFileWhole) {
  WriteFile(d() / "AREA" / "TOOLS.ZIP", "tools");
  Machine m = Make();
  Enter(m, "D:\\AREA");
  const CopyResult each = test::CopyEachOf(m, {"TOOLS.ZIP"}, "D:\\AREA");
  EXPECT_EQ(each.copied, 0);
  const std::vector<CopyFailure> same{
      {"TOOLS.ZIP", {.kind = CopyError::Kind::kHost, .host = HostError::SameFile()}}};
  EXPECT_EQ(each.failed, same);
  EXPECT_EQ(each.failed[0].error.text(), "source and target are the same file");
  const CopyResult one = m.Copy("TOOLS.ZIP", "d:\\area\\tools.zip");
  EXPECT_EQ(one.copied, 0);
  EXPECT_EQ(one.failed, same);
  EXPECT_EQ(ReadFile(d() / "AREA" / "TOOLS.ZIP"), "tools");
}

TEST_F(LookupTest, ACopyCutShortByAFullDiskIsNotLeftBehind) {
  WriteFile(d() / "AREA" / "SMALL.TXT", "small");
  WriteFile(d() / "AREA" / "BIG.ZIP", std::string(200'000, 'b'));
  test::FaultyDisk disk;
  Machine m = Make(disk);
  m.MakeDirectory("C:\\VBBS\\FILES");
  Enter(m, "D:\\AREA");
  disk.FullAfter(100'000);
  const CopyResult result = test::CopyEachOf(m, {"SMALL.TXT", "BIG.ZIP"}, "C:\\VBBS\\FILES");
  EXPECT_EQ(result.copied, 1);
  ASSERT_EQ(result.failed.size(), 1u);
  EXPECT_EQ(result.failed[0],
            (CopyFailure{"BIG.ZIP", {.kind = CopyError::Kind::kHost, .host = HostError{ENOSPC}}}));
  EXPECT_EQ(result.failed[0].error.text(), std::strerror(ENOSPC));
  EXPECT_EQ(ReadFile(c() / "VBBS" / "FILES" / "SMALL.TXT"), "small");
  EXPECT_FALSE(Exists(c() / "VBBS" / "FILES" / "BIG.ZIP")) << "a cut BIG.ZIP was left";
}

}  // namespace
}  // namespace pelorin::dos
