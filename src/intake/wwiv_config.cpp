#include "common/console.h"
#include "common/error.h"
#include "dos/machine.h"
#include "formats/wwiv/config_dat.h"
#include "intake/intake.h"
#include "run/paths.h"

namespace pelorin {
namespace {

// The folder as DOS takes the stored path with the WWIV directory current: relative ones lie in
// it, a drive-relative one in its drive's current folder, which is left as it was. One that
// cannot be entered keeps only its stored form; the step that reads it says why.
WwivFolder ResolveWwivFolder(Session& s, const std::string& wwiv_dir, const Bytes& field) {
  WwivFolder folder{.path = {}, .stored = StripTrailingBackslash(field)};
  const bool lettered = HasDrive(folder.stored);
  const std::string drive_folder = lettered ? s.dos.AbsoluteDosPath(DriveOf(folder.stored)) : "";
  ChangeTo(s, wwiv_dir);
  // One that cannot be entered is entered again as stored where it is read, which reports it
  // there.
  if (TryChangeTo(s, folder.stored)) folder.path = CurrentDirectory(s);
  if (lettered && !folder.path.empty()) ChangeTo(s, drive_folder);
  return folder;
}

}  // namespace

void ReadWwivConfig(Session& s, Board& board) {
  ChangeTo(s, board.VbbsDir);
  const std::string path = InFolder(board.WwivDir, "config.dat");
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
  board.DataDir = StripTrailingBackslash(GetText(c, ConfigDat::DataDir));

  // A relative data directory lies inside the WWIV directory. One on a drive of its own moves
  // that drive's current folder, which is kept as it was for the other folders.
  ChangeTo(s, board.WwivDir);
  const bool data_lettered = HasDrive(board.DataDir);
  const std::string data_drive_folder =
      data_lettered ? s.dos.AbsoluteDosPath(DriveOf(board.DataDir)) : "";
  if (const Result<void, DosError> entered = TryChangeTo(s, board.DataDir); !entered) {
    throw DosError(entered.error().number(), "enter the WWIV data directory named in", path,
                   "\"" + board.DataDir + "\": " + entered.error().reason());
  }
  board.DataDir = CurrentDirectory(s);
  s.dos.ProtectTree(board.DataDir, "the WWIV data folder");
  // Resolved from the drives' current folders as the sysop started (each drive's own, the WWIV
  // directory on its drive), not from the data directory; that drive is then left in it again.
  if (data_lettered) ChangeTo(s, data_drive_folder);
  board.MsgsDir = ResolveWwivFolder(s, board.WwivDir, GetText(c, ConfigDat::MsgsDir));
  board.GfilesDir = ResolveWwivFolder(s, board.WwivDir, GetText(c, ConfigDat::GfilesDir));
  if (data_lettered) ChangeTo(s, board.DataDir);
  // The messages and g-files folders may lie outside the WWIV tree: they are read, never written.
  ChangeTo(s, board.WwivDir);
  for (const auto& [folder, what] : {std::pair{&board.MsgsDir, "the WWIV messages folder"},
                                     std::pair{&board.GfilesDir, "the WWIV g-files folder"}}) {
    const std::string& protect = folder->path.empty() ? folder->stored : folder->path;
    if (!protect.empty()) s.dos.ProtectTree(protect, what);
  }
  ChangeTo(s, board.VbbsDir);
  if (board.DataDir == board.VbbsDir || s.dos.SameThing(board.DataDir, board.VbbsDir)) {
    // VBBS's files would overwrite WWIV's data.
    s.con.PrintLine("*** VBBS cannot be installed in the WWIV data directory - Aborting ***");
    throw IntakeStopped(IntakeStop::kInstallationIsWwivData);
  }

  board.BoardName = GetText(c, ConfigDat::BoardName);
  board.BoardPhone = GetText(c, ConfigDat::BoardPhone);
  board.SysopName = GetText(c, ConfigDat::SysopName);
  board.NewUserPassword = GetText(c, ConfigDat::NewUserPassword);
  board.NodeNumber = static_cast<int>(GetInt(c, ConfigDat::NodeNumber));
}

}  // namespace pelorin
