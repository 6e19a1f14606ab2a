// What a file or folder is, whatever name reaches it: the same folder behind two names, a link, a
// bind mount or a hard link is the same by identity, on every disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

#include "common/error.h"
#include "dos/host_disk.h"
#include "dos/machine.h"
#include "support/fixture.h"
#include "support/memory_disk.h"

namespace pelorin::dos {
namespace {

using test::TempDir;
using test::WriteFile;

TEST(Identity, APathLiesInATreeByWhatItIsNotByItsName) {
  TempDir temp;
  const fs::path wwiv = temp.path() / "x" / "WWIV";
  WriteFile(wwiv / "DATA" / "USER.LST", "u");
  fs::create_directories(temp.path() / "c" / "VBBS");
  fs::create_symlink(wwiv / "DATA", temp.path() / "c" / "VBBS" / "TEXT");
  fs::create_symlink(temp.path() / "x", temp.path() / "other");
  HostDisk& disk = RealDisk();
  const FileIdentity tree = disk.Identity(wwiv);
  ASSERT_TRUE(tree.known());
  struct Case {
    fs::path path;
    bool within;
  } cases[] = {
      {wwiv, true},
      {wwiv / "DATA" / "USER.LST", true},
      {wwiv / "DATA" / "NEW" / "NOT-THERE.DAT", true},           // by the folder it would go in
      {temp.path() / "other" / "WWIV" / "CONFIG.DAT", true},     // another name for the folder
      {temp.path() / "c" / "VBBS" / "TEXT" / "X.CFG", true},     // through a link
      {temp.path() / "c" / "VBBS" / "TEXT" / ".." / "X", true},  // ".." of the folder reached
      {temp.path() / "c" / "VBBS" / "MAIN.CFG", false},
      {temp.path() / "x", false},  // above the tree
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.path.string());
    EXPECT_EQ(disk.Within(k.path, tree), k.within);
  }
  EXPECT_EQ(disk.WithinWhich(wwiv / "DATA", {disk.Identity(temp.path() / "c"), tree}), 1);
}

TEST(Identity, AHardLinkIsTheSameFileAndSaysItHasTwoNames) {
  TempDir temp;
  WriteFile(temp.path() / "WWIV" / "VOTING.DAT", "v");
  fs::create_directories(temp.path() / "VBBS");
  ASSERT_EQ(::link((temp.path() / "WWIV" / "VOTING.DAT").c_str(),
                   (temp.path() / "VBBS" / "VOTE.CFG").c_str()),
            0);
  HostDisk& disk = RealDisk();
  EXPECT_EQ(disk.Identity(temp.path() / "VBBS" / "VOTE.CFG"),
            disk.Identity(temp.path() / "WWIV" / "VOTING.DAT"));
  EXPECT_EQ(disk.Info(temp.path() / "VBBS" / "VOTE.CFG").links, 2u);
  EXPECT_FALSE(disk.Identity(temp.path() / "VBBS" / "MISSING").known());
}

TEST(Identity, TheDryRunAndTheMemoryDiskTellTheSame) {
  TempDir temp;
  WriteFile(temp.path() / "WWIV" / "CONFIG.DAT", "c");
  fs::create_directories(temp.path() / "VBBS");
  DryRunDisk dry;
  const FileIdentity tree = dry.Identity(temp.path() / "WWIV");
  ASSERT_EQ(dry.MakeFolder(temp.path() / "WWIV" / "MADE"), 0);  // only in the dry run
  EXPECT_TRUE(dry.Within(temp.path() / "WWIV" / "MADE" / "F", tree));
  EXPECT_FALSE(dry.Within(temp.path() / "VBBS" / "F", tree));

  MemoryDisk memory;
  memory.Put("/b/WWIV/CONFIG.DAT", "c");
  memory.Put("/b/VBBS/MAIN.CFG", "m");
  const FileIdentity in_memory = memory.Identity("/b/WWIV");
  ASSERT_TRUE(in_memory.known());
  EXPECT_TRUE(memory.Within("/b/WWIV/CONFIG.DAT", in_memory));
  EXPECT_TRUE(memory.Within("/b/VBBS/../WWIV/NEW", in_memory));
  EXPECT_FALSE(memory.Within("/b/VBBS/MAIN.CFG", in_memory));
}

// Which writes the guard lets through: the nearest of the installation folder and the protected
// folders up a path decides, so VBBS may live inside the WWIV tree, and a folder read from that is
// the installation folder itself is the conversion's.
TEST(WriteGuard, TheNearestOfTheInstallationAndAProtectedFolderDecides) {
  TempDir temp;
  const fs::path c = temp.path() / "c";
  fs::create_directories(c / "WWIV" / "VBBS" / "AREA");
  fs::create_directories(c / "WWIV" / "DATA");
  Machine m({{'C', c}}, c / "WWIV" / "VBBS");
  m.OwnTree("C:\\WWIV\\VBBS");
  m.ProtectTree("C:\\WWIV", "the WWIV tree");
  m.ProtectTree("C:\\WWIV\\VBBS", "the folder of a file area");  // the installation: not kept
  m.ProtectTree("C:\\WWIV\\VBBS\\AREA", "the folder of WWIV file area \"Area\"");
  struct Case {
    const char* path;
    const char* refused;  // what the refusal names; nullptr: written
  } cases[] = {
      {"C:\\WWIV\\VBBS\\MAIN.CFG", nullptr},
      {"C:\\WWIV\\VBBS\\AREA\\X.DAT", "the folder of WWIV file area \"Area\" C:\\WWIV\\VBBS\\AREA"},
      {"C:\\WWIV\\DATA\\USER.LST", "the WWIV tree C:\\WWIV"},
      {"C:\\WWIV\\CONFIG.DAT", "the WWIV tree C:\\WWIV"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.path);
    try {
      File out = m.OpenOutput(k.path);
      out.Close();
      EXPECT_EQ(k.refused, nullptr) << "written";
    } catch (const DosError& e) {
      ASSERT_NE(k.refused, nullptr) << e.reason();
      EXPECT_NE(e.reason().find(std::string("it lies in ") + k.refused), std::string::npos)
          << e.reason();
      std::string host = std::string(k.path).substr(3);
      std::replace(host.begin(), host.end(), '\\', '/');
      EXPECT_FALSE(fs::exists(c / host)) << "written all the same";
    }
  }
}

}  // namespace
}  // namespace pelorin::dos
