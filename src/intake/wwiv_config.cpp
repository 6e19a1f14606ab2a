#include "common/error.h"
#include "formats/wwiv/config_dat.h"
#include "intake/intake.h"
#include "run/paths.h"

namespace pelorin {

void ReadWwivConfig(Session& s, Board& board) {
  ChangeTo(s, board.VbbsDir);
  const std::string path = board.WwivDir + "\\config.dat";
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
  board.WwivConfig = PadRecord(config, ConfigDat::kSize);
  const Bytes& c = board.WwivConfig;

  board.SystemPassword = GetText(c, ConfigDat::SystemPassword);
  board.MsgsDir = StripTrailingBackslash(GetText(c, ConfigDat::MsgsDir));
  board.GfilesDir = StripTrailingBackslash(GetText(c, ConfigDat::GfilesDir));
  board.DataDir = StripTrailingBackslash(GetText(c, ConfigDat::DataDir));

  // A relative data directory lies inside the WWIV directory.
  ChangeTo(s, board.WwivDir);
  if (const Result<void, DosError> entered = TryChangeTo(s, board.DataDir); !entered) {
    throw DosError(entered.error().number(), "enter the WWIV data directory named in", path,
                   "\"" + board.DataDir + "\": " + entered.error().reason());
  }
  board.DataDir = CurrentDirectory(s);
  s.dos.ProtectTree(board.DataDir, "the WWIV data folder");
  // The messages and g-files folders may lie outside the WWIV tree: they are read, never written.
  ChangeTo(s, board.WwivDir);
  if (!board.MsgsDir.empty()) s.dos.ProtectTree(board.MsgsDir, "the WWIV messages folder");
  if (!board.GfilesDir.empty()) s.dos.ProtectTree(board.GfilesDir, "the WWIV g-files folder");
  ChangeTo(s, board.VbbsDir);
  if (board.DataDir == board.VbbsDir || s.dos.SameThing(board.DataDir, board.VbbsDir)) {
    // VBBS's files would overwrite WWIV's data.
    s.con.PrintLine("*** VBBS cannot be installed in the WWIV data directory - Aborting ***");
    throw RunStopped{3};
  }

  board.BoardName = GetText(c, ConfigDat::BoardName);
  board.BoardPhone = GetText(c, ConfigDat::BoardPhone);
  board.SysopName = GetText(c, ConfigDat::SysopName);
  board.NewUserPassword = GetText(c, ConfigDat::NewUserPassword);
  board.NodeNumber = static_cast<int>(GetInt(c, ConfigDat::NodeNumber));
}

}  // namespace pelorin
