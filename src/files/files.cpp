// The file-area list: every area of WWIV's dirs.dat gets its VBBS folder, its "F" record in
// database.cfg and its converted listing; database.cfg is then complete and closed.
#include "files/files.h"

#include "common/error.h"
#include "files/file_area.h"
#include "formats/vbbs/database_cfg.h"
#include "formats/vbbs/database_dat.h"
#include "formats/wwiv/dirs_dat.h"
#include "run/area_copies.h"
#include "run/area_names.h"
#include "run/paths.h"
#include "run/progress.h"
#include "run/record_file.h"

namespace pelorin {
namespace {

FileArea ReadFileArea(std::string_view rec) {
  using namespace directory_record;
  return FileArea{
      .name = GetText(rec, kName),
      .file_name = GetText(rec, kFileName),
      .vbbs_name = {},
      .path = StripTrailingBackslash(GetText(rec, kPath)),
      .security = static_cast<int>(GetInt(rec, kSecurity)),
      .minimum_age = static_cast<int>(GetInt(rec, kMinimumAge)),
      .restrictions = static_cast<int>(GetInt(rec, kRestrictions)),
      .max_files = static_cast<int>(GetInt(rec, kMaxFiles)),
  };
}

Bytes FileAreaRecord(const FileArea& area) {
  using namespace database_record;
  return RecordBuilder(kSize)
      .Text(kName, area.vbbs_name)
      .Text(kPath, area.vbbs_name)
      .Text(kTitle, area.name)
      .Int(kMailFlag, 0)
      .Int(kNumber, 0)
      .Text(kKind, "F")
      .Int(kMaxItems, area.max_files)
      .Int(kReadLevel, area.security)  // one level for both
      .Int(kPostLevel, area.security)
      .Int(kRestrictions, area.restrictions & 0xFF)
      .Int(kMinimumAge, area.minimum_age)
      .Int(kWwivnetSubType, 0)
      .Int(kWwivlinkSubType, 0)
      .Int(kActive, 1)
      .bytes();
}

// Every area's WWIV folder is read from and never written, whatever VBBS folder an earlier area
// gets: all are known before the first is copied. A folder is taken as DOS takes it from the WWIV
// folder, as the copies take it (so a relative one lies in it, and one on another drive goes by
// that drive's current folder): the WWIV folder is current for it. The records are read as the
// conversion reads them, so a short last record it converts is protected as well.
void ProtectAreaFolders(Session& s, const Board& board, dos::File& dirs) {
  // Protecting a folder leaves the current one where it is: the WWIV folder is entered once.
  // Where it cannot be, no area's folder is read from.
  if (TryChangeTo(s, board.WwivDir)) {
    RecordFile records(s, dirs, directory_record::kSize);
    records.Quiet();  // the conversion warns about the records
    while (const std::optional<std::string_view> rec = records.Next()) {
      const FileArea area = ReadFileArea(*rec);
      if (area.path.empty()) continue;
      s.dos.ProtectTree(area.path, "the folder of WWIV file area \"" + area.name + "\"");
    }
  }
  if (dirs.is_open()) dirs.Seek(0);
}

}  // namespace

void ConvertFileAreas(Session& s, const Board& board, DatabaseList& databases, AreaNames& names) {
  dos::File& database_cfg = databases.Continue(s.dos, InFolder(board.VbbsDir, "database.cfg"));
  dos::File dirs = s.dos.OpenReadOnly(InFolder(board.DataDir, "dirs.dat"));
  ProtectAreaFolders(s, board, dirs);

  RecordFile records(s, dirs, directory_record::kSize);
  while (const std::optional<std::string_view> rec = records.Next()) {
    const std::int64_t number = records.number();
    FileArea area = ReadFileArea(*rec);
    const InArea in_area(s, "file area " + area.name);
    if (!IsPlainName(area.file_name)) {
      s.Warn(dirs.dos_path(), number,
             "file area \"" + area.name + "\": its file name \"" + area.file_name +
                 "\" cannot name a folder; the area is skipped");
      s.Count(Tally::kSkippedFileAreas);
      continue;
    }
    area.vbbs_name = FreeAreaName(s, board, names, dirs.dos_path(), number,
                                  "file area \"" + area.name + "\"", area.file_name, true);
    MakeAreaFolder(s, InFolder(board.VbbsDir, area.vbbs_name));
    NoteIfCut(s, dirs.dos_path(), number, "file area name", area.name, database_record::kTitle);
    s.progress.AreaStarted(Stage::kFileArea, area.name);
    database_cfg.Write(FileAreaRecord(area));
    const AreaCounts counts = ConvertFileListing(s, board, names, area);
    s.progress.AreaFinished(counts.carried, counts.skipped);
    s.Count(Tally::kFileAreas);
  }
  if (dirs.Size() == 0) WarnNothingIn(s, dirs, "", "no file areas will be carried over");

  dirs.Close();
  databases.Close();
  NoteEarlierDatabasesLeft(s, names, InFolder(board.VbbsDir, "DATABASE"));
}

}  // namespace pelorin
