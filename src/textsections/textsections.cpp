// The text sections: WWIV's g-file sections become textsect.cfg, one GFILEnnn folder per section
// with its text files copied, and a TEXTn.DAT list per section in VBBS's DATA folder.
#include "textsections/textsections.h"

#include <fmt/format.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/error.h"
#include "dos/names.h"
#include "formats/vbbs/text_list.h"
#include "formats/vbbs/textsect_cfg.h"
#include "formats/wwiv/gfile_dat.h"
#include "formats/wwiv/gfl_list.h"
#include "run/area_copies.h"
#include "run/area_names.h"
#include "run/paths.h"
#include "run/progress.h"
#include "run/record_file.h"

namespace pelorin {
namespace {

struct Section {
  std::int64_t number = 0;  // counts the sections converted, from 1
  Bytes name;
  Bytes file_name;  // stem of its .GFL list and its subfolder of the g-files folder
  int security = 0;
  std::string folder;  // "GFILE001"
};

constexpr AreaFileKind kTextFile{
    .name = "text file", .copied = Tally::kTextFilesCopied, .not_found = Tally::kTextFilesNotFound};

// The files to copy, with the list records they come from.
using Copies = std::vector<NamedCopy>;

// Copies the section's text files into its VBBS folder, in list order; returns how many were
// copied.
std::int64_t CopyTextFiles(Session& s, const BoardPaths& paths, const Section& section,
                           const std::string& list, const Copies& copies) {
  return CopyAreaFiles(s, kTextFile, list,
                       s.dos.AbsoluteDosPath(InFolder(paths.VbbsDir, section.folder)),
                       static_cast<std::int64_t>(copies.size()), [&]() -> NamedCopies {
                         std::size_t at = 0;
                         return [&copies, at]() mutable -> std::optional<NamedCopy> {
                           if (at == copies.size()) return std::nullopt;
                           return copies[at++];
                         };
                       });
}

// Lists the section's text files and copies them; returns the files carried over (listed and
// copied) and those listed but not copied.
AreaCounts ConvertSectionFiles(Session& s, const BoardPaths& paths, const AreaNames& names,
                               const Section& section) {
  dos::File gfl = s.dos.OpenReadOnly(InFolder(paths.DataDir, section.file_name + ".GFL"));
  if (!gfl.is_open()) s.Count(Tally::kEmptyAreas);  // made at the section's first text
  dos::File list = s.dos.OpenReplacement(
      InFolder(InFolder(paths.VbbsDir, "DATA"), "TEXT" + NumberText(section.number) + ".DAT"));

  std::optional<bool> folder_entered;  // entered at the first file, so an empty section never is
  // A folder an earlier run filled: what the list names now, to tell what it no longer names.
  const bool reused = names.earlier_folders.contains(dos::ComparedName(section.folder));
  std::unordered_set<std::string> listed;
  Copies copies;
  std::int64_t listed_files = 0;
  RecordFile records(s, gfl, text_file_record::kSize);
  while (const std::optional<std::string_view> rec = records.Next()) {
    const std::int64_t number = records.number();
    const Bytes description = GetText(*rec, text_file_record::kDescription);
    const Bytes name = ReplaceAll(GetText(*rec, text_file_record::kFileName), " ", "");
    list.Write(RecordBuilder(text_list_entry::kSize)
                   .Text(text_list_entry::kDescription, description)
                   .Text(text_list_entry::kFileName, name)
                   .bytes());
    // The section's folder in the g-files folder, as DOS takes it from there.
    if (!folder_entered) {
      folder_entered = EnterAreaSource(s, TryEnterWwivFolder(s, paths, paths.GfilesDir),
                                       section.file_name, "text section \"" + section.name + "\"");
    }
    s.progress.Item(name);
    if (*folder_entered && Copyable(s, kTextFile, gfl.dos_path(), number, name)) {
      copies.push_back({.name = name, .record = number});
    }
    if (reused) listed.insert(dos::ComparedName(name));
    s.Count(Tally::kTextFilesListed);
    ++listed_files;
  }

  const std::int64_t copied =
      copies.empty() ? 0 : CopyTextFiles(s, paths, section, gfl.dos_path(), copies);
  if (reused) {
    NoteFilesNoLongerListed(s, InFolder(paths.VbbsDir, section.folder),
                            "the list of text section \"" + section.name + "\"", listed);
  }
  list.Close();
  gfl.Close();
  return {.carried = copied, .skipped = listed_files - copied};
}

// The sections an earlier conversion listed: their folders are this run's to take again.
void RememberEarlierSections(Session& s, AreaNames& names, const std::string& path) {
  std::optional<dos::File> list = s.dos.OpenIfThere(path);
  if (!list) return;
  RecordFile records(s, *list, section_entry::kSize, 0);
  records.Quiet();
  while (const std::optional<std::string_view> rec = records.Next()) {
    RememberEarlierAreaFolder(names, GetText(*rec, section_entry::kFolder));
  }
}

}  // namespace

void ConvertTextSections(Session& s, const Board& board, AreaNames& names) {
  const BoardPaths& paths = board;
  dos::File gfile = s.dos.OpenReadOnly(InFolder(paths.DataDir, "gfile.dat"));
  const std::string textsect_cfg = InFolder(paths.VbbsDir, "textsect.cfg");
  RememberEarlierSections(s, names, textsect_cfg);
  dos::File textsect = s.dos.OpenReplacement(textsect_cfg);

  std::int64_t converted = 0;
  RecordFile records(s, gfile, section_record::kSize);
  while (const std::optional<std::string_view> rec = records.Next()) {
    const std::int64_t number = records.number();
    Section section{
        .number = 0,
        .name = GetText(*rec, section_record::kName),
        .file_name = GetText(*rec, section_record::kFileName),
        .security = static_cast<int>(GetInt(*rec, section_record::kSecurity)),
        .folder = {},
    };
    const InArea in_area(s, "text section " + section.name);
    if (!IsPlainName(section.file_name)) {
      // Skipped whole: it takes no section number, so the folders and lists stay in step.
      s.Warn(gfile.dos_path(), number,
             fmt::format("text section \"{}\": its file name \"{}\" cannot name a folder; the "
                         "section is skipped",
                         section.name, section.file_name));
      s.Count(Tally::kSkippedTextSections);
      continue;
    }
    section.number = ++converted;
    section.folder = FreeAreaName(s, paths, names, gfile.dos_path(), number,
                                  "text section \"" + section.name + "\"",
                                  "GFILE" + ZeroPad(section.number, 3), false);
    NoteIfCut(s, gfile.dos_path(), number, "text section name", section.name, section_entry::kName);

    const Bytes entry = RecordBuilder(section_entry::kSize)
                            .Text(section_entry::kName, section.name)
                            .Text(section_entry::kFolder, section.folder)
                            .Int(section_entry::kSecurity, section.security)
                            .Text(section_entry::kBlank, " ")
                            .bytes();
    MakeAreaFolder(s, InFolder(paths.VbbsDir, section.folder));
    textsect.Write(entry);
    s.progress.AreaStarted(Stage::kTextSection, section.name);
    const AreaCounts counts = ConvertSectionFiles(s, paths, names, section);
    s.progress.AreaFinished(counts.carried, counts.skipped);
    s.Count(Tally::kTextSections);
  }
  // A board without text sections has no GFILE.DAT: nothing to carry over, nothing lost.

  textsect.Close();
  gfile.Close();
  NoteEarlierListsBeyond(s, InFolder(paths.VbbsDir, "DATA"), "TEXT", converted + 1, "text list");
}

}  // namespace pelorin
