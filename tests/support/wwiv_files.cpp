/*
 * Builds the bytes of WWIV's file areas and g-file sections and writes them, with the files they
 * list, into a board's folders. The record functions fill NUL-filled buffers of fixed size at
 * fixed offsets; WriteFileAreas and WriteTextSections join the records in the order given. Lists
 * go to the data folder, named after the area's or section's file_name. An area's own files go
 * where HostPath maps its stored DOS path, a section's into a subfolder named after it.
 */
#include "support/wwiv_files.h"

#include "common/codec.h"
#include "support/record_bytes.h"

namespace pelorin::test {

Bytes WwivFileName(std::string_view name) {
  const std::size_t dot = name.find('.');
  const std::string_view stem = name.substr(0, dot);
  // Without a dot, `dot + 1` would wrap round to 0 and the whole name would be taken as the
  // extension too.
  const std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  return Spaced(stem, 8) + "." + Spaced(ext, 3);
}

// Works on the text alone: "d:\FILES\..\SYSOP\" becomes the folder of drive D plus SYSOP.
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
  // The loop also runs with `start` at the very end, after a trailing backslash; that part is
  // empty and skipped, as is the one before a leading backslash.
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
  Bytes rec(141, '\0');
  PutText(rec, 0, 41, d.name);
  PutText(rec, 41, 9, d.file_name);
  PutText(rec, 50, 81, d.path);
  PutInt(rec, 131, 1, d.security);
  PutInt(rec, 132, 1, d.minimum_age);
  PutInt(rec, 133, 2, d.restrictions);
  PutInt(rec, 135, 2, d.max_files);
  return rec;
}

// As long as a file record, so the first file starts at byte 144. The count lies at 140, where a
// file record has its size.
Bytes ListingHeaderBytes(std::int32_t live_count) {
  Bytes rec(144, '\0');
  PutText(rec, 0, 13, "|MARKER|");
  PutInt(rec, 140, 4, live_count);
  return rec;
}

Bytes ListingRecordBytes(const WwivListedFile& f) {
  Bytes rec(144, '\0');
  PutText(rec, 0, 13, f.name);
  PutText(rec, 13, 59, f.description);
  PutText(rec, 72, 9, f.upload_date);
  PutText(rec, 81, 46, f.uploader);
  PutInt(rec, 128, 2, f.downloads);
  PutInt(rec, 130, 2, f.uploader_node);
  PutInt(rec, 132, 2, f.uploader_user);
  PutInt(rec, 140, 4, f.size);
  return rec;
}

// A given live_count changes only the header; all records are written whatever it says.
Bytes ListingBytes(const std::vector<WwivListedFile>& files,
                   std::optional<std::int32_t> live_count) {
  Bytes out = ListingHeaderBytes(live_count.value_or(static_cast<std::int32_t>(files.size())));
  for (const WwivListedFile& f : files) out += ListingRecordBytes(f);
  return out;
}

// Blocks vary in length: a 20-byte text puts the next head at 15 + 20 = 35. A given length changes
// only the head, and the text still follows whole.
Bytes ExtBytes(const std::vector<WwivExtBlock>& blocks) {
  Bytes out;
  for (const WwivExtBlock& b : blocks) {
    Bytes head(15, '\0');
    PutText(head, 0, 13, b.name);
    PutInt(head, 13, 2, b.length.value_or(static_cast<int>(b.text.size())));
    out += head + b.text;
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
    // Such an area keeps its record in DIRS.DAT and its listing; only its folder and files are
    // left out.
    if (folder.empty()) continue;  // on a drive the board does not have
    MakeFolders(folder);
    for (const auto& [name, bytes] : area.folder) WriteFile(folder / name, bytes);
  }
  WriteFile(board.data() / "DIRS.DAT", dirs);
}

Bytes SectionRecordBytes(const WwivSection& section) {
  Bytes rec(56, '\0');
  PutText(rec, 0, 41, section.name);
  PutText(rec, 41, 9, section.file_name);
  PutInt(rec, 50, 1, section.security);
  return rec;
}

Bytes TextFileRecordBytes(const WwivTextFile& file) {
  Bytes rec(98, '\0');
  PutText(rec, 0, 81, file.description);
  PutText(rec, 81, 13, file.name);
  return rec;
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
    // Written even for a section without files, as an empty list.
    WriteFile(board.data() / (stem + ".GFL"), gfl);
    for (const auto& [name, bytes] : s.folder) WriteFile(gfiles / stem / name, bytes);
  }
  WriteFile(board.data() / "GFILE.DAT", list);
}

}  // namespace pelorin::test
