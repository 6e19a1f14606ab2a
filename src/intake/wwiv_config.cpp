#include "common/console.h"
#include "common/error.h"
#include "dos/machine.h"
#include "formats/wwiv/config_dat.h"
#include "intake/intake.h"
#include "run/paths.h"

namespace pelorin {
namespace {

// The folder as DOS takes the stored path with the WWIV directory current (FromFolder). One that
// cannot be entered keeps only its stored form: the step that reads it enters it again, which
// reports it there.
WwivFolder ResolveWwivFolder(Session& s, const std::string& wwiv_dir, const Bytes& field) {
  WwivFolder folder{.path = {}, .stored = StripTrailingBackslash(field)};
  Result<std::string, DosError> found = s.dos.FolderToEnter(FromFolder(wwiv_dir, folder.stored));
  if (found) folder.path = std::move(found).value();
  return folder;
}

// The drives as the intake leaves them for the steps after it, which take a drive-relative name
// from its drive's current folder: the data directory's drive in it, WWIV's drive in the WWIV
// directory, the installation's drive in the installation folder (the later one where two share a
// drive), and that drive current. The folders above are read without entering any.
void LeaveDrives(Session& s, const Board& board) {
  s.dos.ChangeDirectory(DriveRoot(board.DataDir));
  s.dos.ChangeDirectory(DriveRoot(board.WwivDir));
  ChangeTo(s, board.VbbsDir);
}

}  // namespace

void ReadWwivConfig(Session& s, Board& board) {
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

  // Each folder as DOS takes it with the WWIV directory current: a relative one lies inside it,
  // a drive-relative one on another drive in that drive's current folder as the run started.
  const std::string data_stored = StripTrailingBackslash(GetText(c, ConfigDat::DataDir));
  Result<std::string, DosError> data = s.dos.FolderToEnter(FromFolder(board.WwivDir, data_stored));
  if (!data) {
    throw DosError(data.error().number(), "enter the WWIV data directory named in", path,
                   "\"" + data_stored + "\": " + data.error().reason());
  }
  board.DataDir = std::move(data).value();
  s.dos.ProtectTree(board.DataDir, "the WWIV data folder");
  board.MsgsDir = ResolveWwivFolder(s, board.WwivDir, GetText(c, ConfigDat::MsgsDir));
  board.GfilesDir = ResolveWwivFolder(s, board.WwivDir, GetText(c, ConfigDat::GfilesDir));
  // The messages and g-files folders may lie outside the WWIV tree: they are read, never written.
  for (const auto& [folder, what] : {std::pair{&board.MsgsDir, "the WWIV messages folder"},
                                     std::pair{&board.GfilesDir, "the WWIV g-files folder"}}) {
    const std::string protect =
        folder->path.empty() ? FromFolder(board.WwivDir, folder->stored) : folder->path;
    if (!protect.empty()) s.dos.ProtectTree(protect, what);
  }
  LeaveDrives(s, board);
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
