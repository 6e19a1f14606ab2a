#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "formats/vbbs/syspaths_cfg.h"
#include "install/install.h"
#include "run/area_names.h"
#include "run/identity.h"
#include "run/paths.h"
#include "run/progress.h"

namespace pelorin {
namespace {

// Distribution files moved out of the installation directory: pattern and target folder.
constexpr std::pair<const char*, const char*> kMoves[] = {
    {"*.v", "scripts"}, {"*.lit", "scripts"}, {"*.cod", "scripts"},  {"*.txt", "text"},
    {"*.asc", "text"},  {"*.ans", "text"},    {"*.doc", "document"}, {"530_read.*", "document"},
};

void WriteSysPaths(Session& s, const std::string& v) {
  RecordBuilder r(SysPathsCfg::kSize, ' ');
  r.Text(SysPathsCfg::Home, DriveRoot(v));
  for (const auto& [field, folder] : SysPathsCfg::kFolders) r.Text(field, InFolder(v, folder));
  dos::File file = s.dos.OpenReplacement(InFolder(v, "syspaths.cfg"), true);
  file.Write(r.bytes());
  file.Close();
}

// A subdirectory that exists already (or cannot be made) is passed over.
void MakeSubdirectories(Session& s) {
  for (const char* name : kInstallationFolders) {
    const Result<void, DosError> made = s.dos.TryMakeDirectory(name);
    // Passed over, as DOS passes over an existing folder; a file of the name is trouble later.
    if (!made && !s.dos.IsDirectory(name)) {
      s.Warn(s.dos.AbsoluteDosPath(name),
             "cannot be made as a folder (" + made.error().reason() +
                 "); the conversion stops where it first works in that folder");
    }
  }
}

}  // namespace

void BuildDirectoryTree(Session& s, const Board& board) {
  // vcom start runs in the current folder, and the folders and moves go by relative names there,
  // as DOS's md, copy and del take them.
  ChangeTo(s, board.VbbsDir);
  s.progress.Note(Stage::kDirectoryTree, "Setting up directory and file structures");
  WriteSysPaths(s, board.VbbsDir);
  MakeSubdirectories(s);
  s.dos.RunDosProgram("vcom", {"start"});
  ShowIdentity(s.con, board);
  // A file is deleted only once its copy is whole; one that could not be copied stays.
  for (const auto& [pattern, folder] : kMoves) {
    for (const dos::CopyFailure& failure : s.dos.Move(pattern, folder).failed) {
      s.Warn(s.dos.AbsoluteDosPath(failure.name),
             "cannot be moved into " + s.dos.AbsoluteDosPath(folder) + " (" + failure.error.text() +
                 "); it stays where it is");
    }
  }
}

}  // namespace pelorin
