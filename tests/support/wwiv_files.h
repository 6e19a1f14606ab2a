// Fixture builder for the WWIV file areas and g-file sections: dirs.dat records, .DIR listings,
// .EXT blocks and the area folders with their files; gfile.dat, .GFL lists and the section
// folders. Fields are named; bytes are laid out as WWIV stores them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/codec.h"
#include "support/fixture.h"

namespace pelorin::test {

// "TOOLS.ZIP" as WWIV stores it in a listing: the name padded to 8, ".", the extension padded to 3.
Bytes WwivFileName(std::string_view name);

// The host folder of a path as WWIV stores it: "D:\FILES\SYSOP" through the board's drives, a
// path without a drive relative to the WWIV folder; empty for a drive the board does not have.
fs::path HostPath(const Board& board, std::string_view dos_path);

// One record of dirs.dat.
struct WwivDirectory {
  Bytes name = {};
  Bytes file_name = {};
  Bytes path = {};  // as stored: absolute, or relative to the WWIV folder; may end in "\"
  int security = 10;
  int minimum_age = 0;
  int restrictions = 0;
  int max_files = 500;
};
Bytes DirectoryRecordBytes(const WwivDirectory& directory);

// One record of a .DIR listing after its header.
struct WwivListedFile {
  Bytes name = {};  // as stored, e.g. WwivFileName("TOOLS.ZIP")
  Bytes description = {};
  Bytes upload_date = "01/02/93";
  Bytes uploader = "SYSOP #1";
  int downloads = 0;
  int uploader_node = 0;
  int uploader_user = 1;
  std::int32_t size = 0;
};
Bytes ListingHeaderBytes(std::int32_t live_count);
Bytes ListingRecordBytes(const WwivListedFile& file);
// A whole listing: the header, counting `live_count` files (all records when not given), and the
// records.
Bytes ListingBytes(const std::vector<WwivListedFile>& files,
                   std::optional<std::int32_t> live_count = {});

// One block of an .EXT file.
struct WwivExtBlock {
  Bytes name = {};  // as stored
  Bytes text = {};
  std::optional<int> length = {};  // the length in the head; the text's length when not given
};
Bytes ExtBytes(const std::vector<WwivExtBlock>& blocks);

// A file area: its dirs.dat record, listing, extended descriptions and the files in its folder.
struct WwivFileArea {
  WwivDirectory directory = {};
  std::vector<WwivListedFile> files = {};
  std::optional<std::int32_t> live_count = {};
  std::vector<WwivExtBlock> ext = {};        // no .EXT file when empty
  std::map<std::string, Bytes> folder = {};  // host file name to bytes, in the area's folder
};
// Writes dirs.dat in the data folder, every area's .DIR (and .EXT), and the area folders' files.
void WriteFileAreas(const Board& board, const std::vector<WwivFileArea>& areas);

// One record of gfile.dat.
struct WwivSection {
  Bytes name = {};
  Bytes file_name = {};
  int security = 10;
};
Bytes SectionRecordBytes(const WwivSection& section);

// One record of a .GFL list.
struct WwivTextFile {
  Bytes description = {};
  Bytes name = {};  // as stored
};
Bytes TextFileRecordBytes(const WwivTextFile& file);

// A g-file section: its gfile.dat record, its .GFL list and the files in its subfolder.
struct WwivTextSection {
  WwivSection section = {};
  std::vector<WwivTextFile> files = {};
  std::map<std::string, Bytes> folder = {};  // host file name to bytes, in the section's subfolder
};
// Writes gfile.dat in the data folder, every section's .GFL, and the files into the section
// subfolders of `gfiles` (the board's GFILES folder when empty).
void WriteTextSections(const Board& board, const std::vector<WwivTextSection>& sections,
                       fs::path gfiles = {});

}  // namespace pelorin::test
