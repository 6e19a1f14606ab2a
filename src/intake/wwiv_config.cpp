#include "common/error.h"
#include "formats/wwiv/config_dat.h"
#include "intake/intake.h"
#include "run/paths.h"

namespace pelorin {

void ReadWwivConfig(Session& s) {
  ChangeTo(s, s.g.VbbsDir);
  const std::string path = s.g.WwivDir + "\\config.dat";
  dos::File file = s.dos.OpenReadOnly(path);
  Bytes config = file.Read(ConfigDat::kSize);
  file.Close();
  if (config.size() < ConfigDat::kMinimumSize) {
    throw DosError(dos_error::kBadArgument, "read WWIV configuration", path,
                   "the file has " + std::to_string(config.size()) + " bytes, too few to hold " +
                       "the node number (at least " + std::to_string(ConfigDat::kMinimumSize) +
                       " are needed); nothing was written");
  }
  // Fields past the end of a shorter file read as zero.
  s.g.WwivConfig = PadRecord(config, ConfigDat::kSize);
  const Bytes& c = s.g.WwivConfig;

  s.g.SystemPassword = GetText(c, ConfigDat::SystemPassword);
  s.g.MsgsDir = StripTrailingBackslash(GetText(c, ConfigDat::MsgsDir));
  s.g.GfilesDir = StripTrailingBackslash(GetText(c, ConfigDat::GfilesDir));
  s.g.DataDir = StripTrailingBackslash(GetText(c, ConfigDat::DataDir));

  // A relative data directory lies inside the WWIV directory.
  ChangeTo(s, s.g.WwivDir);
  try {
    ChangeTo(s, s.g.DataDir);
  } catch (const DosError& e) {
    throw DosError(e.number(), "enter the WWIV data directory named in", path,
                   "\"" + s.g.DataDir + "\": " + e.reason());
  }
  s.g.DataDir = CurrentDirectory(s);
  s.dos.ProtectTree(s.g.DataDir, "the WWIV data folder");
  // The messages and g-files folders may lie outside the WWIV tree: they are read, never written.
  ChangeTo(s, s.g.WwivDir);
  if (!s.g.MsgsDir.empty()) s.dos.ProtectTree(s.g.MsgsDir, "the WWIV messages folder");
  if (!s.g.GfilesDir.empty()) s.dos.ProtectTree(s.g.GfilesDir, "the WWIV g-files folder");
  ChangeTo(s, s.g.VbbsDir);
  if (s.g.DataDir == s.g.VbbsDir || s.dos.SameThing(s.g.DataDir, s.g.VbbsDir)) {
    // VBBS's files would overwrite WWIV's data.
    s.con.PrintLine("*** VBBS cannot be installed in the WWIV data directory - Aborting ***");
    throw RunStopped{3};
  }

  s.g.BoardName = GetText(c, ConfigDat::BoardName);
  s.g.BoardPhone = GetText(c, ConfigDat::BoardPhone);
  s.g.SysopName = GetText(c, ConfigDat::SysopName);
  s.g.NewUserPassword = GetText(c, ConfigDat::NewUserPassword);
  s.g.NodeNumber = static_cast<int>(GetInt(c, ConfigDat::NodeNumber));
}

}  // namespace pelorin
