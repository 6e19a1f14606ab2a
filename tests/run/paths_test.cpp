/*
 * Checks the string helpers for DOS paths, then path entry on a session. The session keeps a
 * current directory for each drive, so the expectations of the second test depend on the order of
 * its calls.
 */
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
