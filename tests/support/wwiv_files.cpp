#include "support/wwiv_files.h"

#include "common/record.h"
#include "files/file_records.h"
#include "textsections/section_records.h"

namespace pelorin::test {

Bytes WwivFileName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view stem = name.substr(0, dot);
  const std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  return PadText(stem, 8) + "." + PadText(ext, 3);
}

fs::path HostPath(const Board& board, std::string_view dos_path) {
  fs::path host = board.wwiv();
  if (dos_path.size() >= 2 && dos_path[1] == ':') {
    const auto drives = board.drives();
    const auto drive = drives.find(static_cast<char>(std::toupper(dos_path[0])));
    if (drive == drives.end()) return {};
    host = drive->second;
    dos_path.remove_prefix(2);
  }
  std::size_t start = 0;
  while (start <= dos_path.size()) {
    std::size_t end = dos_path.find('\\', start);
    if (end == std::string_view::npos) end = dos_path.size();
    const std::string_view part = dos_path.substr(start, end - start);
    if (part == "..") {
      host = host.parent_path();
    } else if (!part.empty() && part != ".") {
      host /= std::string(part);
    }
    start = end + 1;
  }
  return host;
}

Bytes DirectoryRecordBytes(const WwivDirectory& d) {
  using namespace directory_record;
  return RecordBuilder(kSize)
      .Raw(kName, d.name)
      .Raw(kFileName, d.file_name)
      .Raw(kPath, d.path)
      .Int(kSecurity, d.security)
      .Int(kMinimumAge, d.minimum_age)
      .Int(kRestrictions, d.restrictions)
      .Int(kMaxFiles, d.max_files)
      .bytes();
}

Bytes ListingHeaderBytes(std::int32_t live_count) {
  return RecordBuilder(listing_record::kSize)
      .Raw(listing_record::kFileName, "|MARKER|")
      .Int(listing_record::kLiveCount, live_count)
      .bytes();
}

Bytes ListingRecordBytes(const WwivListedFile& f) {
  using namespace listing_record;
  return RecordBuilder(kSize)
      .Raw(kFileName, f.name)
      .Raw(kDescription, f.description)
      .Raw(kUploadDate, f.upload_date)
      .Raw(kUploader, f.uploader)
      .Int(kDownloads, f.downloads)
      .Int(kUploaderNode, f.uploader_node)
      .Int(kUploaderUser, f.uploader_user)
      .Int(kFileSize, f.size)
      .bytes();
}

Bytes ListingBytes(const std::vector<WwivListedFile>& files,
                   std::optional<std::int32_t> live_count) {
  Bytes out = ListingHeaderBytes(live_count.value_or(static_cast<std::int32_t>(files.size())));
  for (const WwivListedFile& f : files) out += ListingRecordBytes(f);
  return out;
}

Bytes ExtBytes(const std::vector<WwivExtBlock>& blocks) {
  Bytes out;
  for (const WwivExtBlock& b : blocks) {
    out += RecordBuilder(ext_head::kSize)
               .Raw(ext_head::kFileName, b.name)
               .Int(ext_head::kLength, b.length.value_or(static_cast<int>(b.text.size())))
               .bytes();
    out += b.text;
  }
  return out;
}

void WriteFileAreas(const Board& board, const std::vector<WwivFileArea>& areas) {
  Bytes dirs;
  for (const WwivFileArea& area : areas) {
    dirs += DirectoryRecordBytes(area.directory);
    const std::string stem(area.directory.file_name);
    WriteFile(board.data() / (stem + ".DIR"), ListingBytes(area.files, area.live_count));
    if (!area.ext.empty()) WriteFile(board.data() / (stem + ".EXT"), ExtBytes(area.ext));
    const fs::path folder = HostPath(board, area.directory.path);
    if (folder.empty()) continue;  // on a drive the board does not have
    MakeFolders(folder);
    for (const auto& [name, bytes] : area.folder) WriteFile(folder / name, bytes);
  }
  WriteFile(board.data() / "DIRS.DAT", dirs);
}

Bytes SectionRecordBytes(const WwivSection& section) {
  return RecordBuilder(section_record::kSize)
      .Raw(section_record::kName, section.name)
      .Raw(section_record::kFileName, section.file_name)
      .Int(section_record::kSecurity, section.security)
      .bytes();
}

Bytes TextFileRecordBytes(const WwivTextFile& file) {
  return RecordBuilder(text_file_record::kSize)
      .Raw(text_file_record::kDescription, file.description)
      .Raw(text_file_record::kFileName, file.name)
      .bytes();
}

void WriteTextSections(const Board& board, const std::vector<WwivTextSection>& sections,
                       fs::path gfiles) {
  if (gfiles.empty()) gfiles = board.gfiles();
  Bytes list;
  for (const WwivTextSection& s : sections) {
    list += SectionRecordBytes(s.section);
    const std::string stem(s.section.file_name);
    Bytes gfl;
    for (const WwivTextFile& f : s.files) gfl += TextFileRecordBytes(f);
    WriteFile(board.data() / (stem + ".GFL"), gfl);
    for (const auto& [name, bytes] : s.folder) WriteFile(gfiles / stem / name, bytes);
  }
  WriteFile(board.data() / "GFILE.DAT", list);
}

}  // namespace pelorin::test
