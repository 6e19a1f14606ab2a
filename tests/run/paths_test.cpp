#include "run/paths.h"

#include <gtest/gtest.h>

#include "support/fixture.h"

namespace pelorin {
namespace {

TEST(Paths, DriveRootsAndBackslashes) {
  EXPECT_EQ(StripTrailingBackslash(""), "");
  EXPECT_EQ(StripTrailingBackslash("C:\\WWIV\\\\"), "C:\\WWIV\\");
  EXPECT_EQ(StripTrailingBackslash("C:\\"), "C:");
  EXPECT_EQ(DriveRoot("C:"), "C:\\");
  EXPECT_EQ(DriveRoot("C:\\X"), "C:\\X");
  EXPECT_EQ(DriveRoot("AB"), "AB");
  EXPECT_TRUE(HasDrive("d:NET"));
  EXPECT_TRUE(HasDrive("C:"));
  EXPECT_FALSE(HasDrive("\\NET"));
  EXPECT_FALSE(HasDrive("C"));
  EXPECT_EQ(DriveOf("d:\\WWIV"), "d:");
  EXPECT_EQ(DriveOf("NET"), "");
}

// A stored folder as DOS takes it with the WWIV directory current, before it is made absolute.
TEST(Paths, AStoredFolderIsTakenFromTheFolderCurrentOnItsDrive) {
  struct Case {
    const char* dir;
    const char* stored;
    const char* taken;
  } cases[] = {
      {"D:\\WWIV", "NET", "D:\\WWIV\\NET"},
      {"D:\\WWIV", "..\\NET", "D:\\WWIV\\..\\NET"},
      {"D:", "NET", "D:\\NET"},          // the WWIV directory at a drive root
      {"D:\\WWIV", "\\NET", "D:\\NET"},  // rooted: on WWIV's drive
      {"D:\\WWIV", "/NET", "D:/NET"},
      {"D:\\WWIV", "D:NET", "D:\\WWIV\\NET"},  // drive-relative on WWIV's drive
      {"D:\\WWIV", "d:NET", "D:\\WWIV\\NET"},
      {"D:\\WWIV", "D:\\NET", "D:\\NET"},
      {"D:\\WWIV", "E:NET", "E:NET"},  // another drive's current folder
      {"D:\\WWIV", "E:\\NET", "E:\\NET"},
      {"D:\\WWIV", "E:", "E:\\"},  // a drive alone: its root
      {"D:\\WWIV", "D:", "D:\\"},
      {"D:\\WWIV", "NET\\\\A", "D:\\WWIV\\NET\\\\A"},  // still refused
      {"D:\\WWIV", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dir) + " " + c.stored);
    EXPECT_EQ(FromFolder(c.dir, c.stored), c.taken);
  }
}

TEST(Paths, EnterPathSwitchesDrivesAndFileExistsProbes) {
  test::Board board;
  test::StepRig rig(board);
  Session& s = rig.session;
  EXPECT_EQ(CurrentDirectory(s), "C:\\VBBS");
  EXPECT_EQ(EnterPath(s, "D:\\WWIV"), "D:\\WWIV");
  // EnterPath changed the drive but not the directory on it: D: is still at its root, shown
  // without a backslash. C: likewise comes back at C:\VBBS.
  EXPECT_EQ(CurrentDirectory(s), "D:");
  EXPECT_EQ(EnterPath(s, "C:"), "C:\\");
  EXPECT_EQ(CurrentDirectory(s), "C:\\VBBS");
  EXPECT_EQ(EnterPath(s, "DATA"), "DATA");  // no drive: no switch
  ChangeTo(s, "D:\\WWIV\\DATA");
  EXPECT_EQ(CurrentDirectory(s), "D:\\WWIV\\DATA");
  EXPECT_TRUE(FileExists(s, "C:\\VBBS\\pkunzip.exe"));
  EXPECT_FALSE(FileExists(s, "nothing.here"));
}

}  // namespace
}  // namespace pelorin
