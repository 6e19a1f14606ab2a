// The file-area list: every area of WWIV's dirs.dat gets its VBBS folder, its "F" record in
// database.cfg and its converted listing; database.cfg is then complete and closed.
#include "files/files.h"

#include "files/file_area.h"
#include "files/file_records.h"
#include "messages/message_header.h"
#include "run/area_names.h"
#include "run/paths.h"
#include "run/record_file.h"

namespace pelorin {
namespace {

FileArea ReadFileArea(std::string_view rec, std::int64_t number) {
  using namespace directory_record;
  return FileArea{
      .number = number,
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

// database.cfg as the message areas left it: open, after their last record. Run alone, the
// records go after whatever the file holds.
dos::File& DatabaseList(Session& s) {
  if (!s.database_cfg || !s.database_cfg->is_open()) {
    s.database_cfg = s.dos.OpenBinary(s.g.VbbsDir + "\\database.cfg");
    s.database_cfg->Seek(s.database_cfg->Size());
  }
  return *s.database_cfg;
}

// An existing folder is taken as it is (a rerun); any other failure to create it ends the run.
void MakeAreaFolder(Session& s, const FileArea& area) {
  const std::string folder = s.g.VbbsDir + "\\" + area.vbbs_name;
  if (!s.dos.IsDirectory(folder)) s.dos.MakeDirectory(folder);
}

}  // namespace

void ConvertFileAreas(Session& s) {
  dos::File& database_cfg = DatabaseList(s);
  ChangeTo(s, s.g.VbbsDir);
  ChangeTo(s, s.g.WwivDir);
  ChangeTo(s, s.g.DataDir);
  dos::File dirs = s.dos.OpenReadOnly("dirs.dat");

  RecordFile records(s, dirs, directory_record::kSize);
  while (const std::optional<std::string_view> rec = records.Next()) {
    const std::int64_t number = records.number();
    FileArea area = ReadFileArea(*rec, number);
    const InArea in_area(s, "file area " + area.name);
    if (!IsPlainName(area.file_name)) {
      s.Warn(dirs.dos_path(), number,
             "file area \"" + area.name + "\": its file name \"" + area.file_name +
                 "\" cannot name a folder; the area is skipped");
      s.Count(Tally::kSkippedFileAreas);
      continue;
    }
    area.vbbs_name = FreeAreaName(s, dirs.dos_path(), number, "file area \"" + area.name + "\"",
                                  area.file_name, true);
    MakeAreaFolder(s, area);
    NoteIfCut(s, dirs.dos_path(), number, "file area name", area.name, database_record::kTitle);
    s.con.TextField(19, 1, 41, area.name);
    database_cfg.Write(FileAreaRecord(area));
    ConvertFileListing(s, area);
    s.Count(Tally::kFileAreas);
  }
  if (dirs.Size() == 0) WarnNothingIn(s, dirs, "", "no file areas will be carried over");

  dirs.Close();
  database_cfg.Close();
  s.database_cfg.reset();
  ChangeTo(s, s.g.VbbsDir);
}

}  // namespace pelorin
