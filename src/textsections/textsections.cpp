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

// An existing folder is taken as it is (a rerun); any other failure to create it ends the run.
void MakeSectionFolder(Session& s, const BoardPaths& paths, const Section& section) {
  const std::string folder = InFolder(paths.VbbsDir, section.folder);
  if (!s.dos.IsDirectory(folder)) s.dos.MakeDirectory(folder);
}

// Makes the section's g-files subfolder current for the copies, which copy its files by name as
// DOS does. One that cannot be entered costs the copies of this section, not the run.
bool EnterSectionFolder(Session& s, const BoardPaths& paths, const Section& section) {
  Result<void, DosError> entered = TryEnterWwivFolder(s, paths, paths.GfilesDir);
  if (entered) entered = TryChangeTo(s, section.file_name);
  if (entered) return true;
  const DosError& e = entered.error();
  s.Warn(e.path(), "cannot be entered as the folder of text section \"" + section.name + "\" (" +
                       e.reason() + "); its files are listed but not copied");
  return false;
}

// A text file whose name is not plain is listed only.
bool Copyable(Session& s, const std::string& list, std::int64_t record, const Bytes& name) {
  if (IsPlainName(name)) return true;
  s.Warn(list, record,
         "text file \"" + name + "\" is not a plain file name; it is listed but not copied");
  return false;
}

// The files to copy, with the list records they come from.
struct Copies {
  std::vector<std::string> names;
  std::vector<std::int64_t> records;
};

// Copies the section's text files into its VBBS folder, in list order. A listed file that is not
// there is not copied; its entry stays.
void CopyTextFiles(Session& s, const BoardPaths& paths, const Section& section,
                   const std::string& list, const Copies& copies) {
  const std::string folder = s.dos.AbsoluteDosPath(InFolder(paths.VbbsDir, section.folder));
  const dos::CopyResult copy = s.dos.CopyEach(copies.names, folder);
  for (const dos::CopyFailure& failure : copy.failed) {  // a name of the current folder
    s.Warn(s.dos.AbsoluteDosPath(failure.name),
           fmt::format("cannot be copied into {} ({})", folder, failure.error.text()));
  }
  s.Count(Tally::kTextFilesCopied, copy.copied);
  const std::int64_t missing =
      static_cast<std::int64_t>(copies.names.size() - copy.failed.size()) - copy.copied;
  s.Count(Tally::kTextFilesNotFound, missing);
  // The check names them, and so does a conversion's report; looked up only when some are missing,
  // so a big section costs no second pass.
  if (missing > 0 && s.NamesEach()) {
    for (std::size_t i = 0; i < copies.names.size(); ++i) {
      const std::string& name = copies.names[i];
      if (s.dos.CanOpenForReading(name)) continue;
      s.WarnNamed(list, copies.records[i],
                  "text file \"" + name + "\" is not in its folder " + s.dos.CurrentDirectory() +
                      "; it is listed but not copied");
    }
  }
}

void ConvertSectionFiles(Session& s, const BoardPaths& paths, const AreaNames& names,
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
  RecordFile records(s, gfl, text_file_record::kSize);
  while (const std::optional<std::string_view> rec = records.Next()) {
    const std::int64_t number = records.number();
    const Bytes description = GetText(*rec, text_file_record::kDescription);
    const Bytes name = ReplaceAll(GetText(*rec, text_file_record::kFileName), " ", "");
    list.Write(RecordBuilder(text_list_entry::kSize)
                   .Text(text_list_entry::kDescription, description)
                   .Text(text_list_entry::kFileName, name)
                   .bytes());
    if (!folder_entered) folder_entered = EnterSectionFolder(s, paths, section);
    s.progress.Item(name);
    if (*folder_entered && Copyable(s, gfl.dos_path(), number, name)) {
      copies.names.push_back(name);
      copies.records.push_back(number);
    }
    if (reused) listed.insert(dos::ComparedName(name));
    s.Count(Tally::kTextFilesListed);
  }

  if (!copies.names.empty()) CopyTextFiles(s, paths, section, gfl.dos_path(), copies);
  if (reused) {
    NoteFilesNoLongerListed(s, InFolder(paths.VbbsDir, section.folder),
                            "the list of text section \"" + section.name + "\"", listed);
  }
  list.Close();
  gfl.Close();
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
    // Name and folder go out before the folder is made, level and blank after: a failure to
    // make it leaves the list as far as it got.
    const auto made_at = static_cast<std::size_t>(section_entry::kSecurity.offset);
    textsect.Write(std::string_view(entry).substr(0, made_at));
    MakeSectionFolder(s, paths, section);
    textsect.Write(std::string_view(entry).substr(made_at));
    s.progress.AreaStarted(Stage::kTextSection, section.name);
    const std::int64_t listed = s.tallies[Tally::kTextFilesListed];
    const std::int64_t copied = s.tallies[Tally::kTextFilesCopied];
    ConvertSectionFiles(s, paths, names, section);
    const std::int64_t copied_now = s.tallies[Tally::kTextFilesCopied] - copied;
    s.progress.AreaFinished(copied_now, s.tallies[Tally::kTextFilesListed] - listed - copied_now);
    s.Count(Tally::kTextSections);
  }
  // A board without text sections has no GFILE.DAT: nothing to carry over, nothing lost.

  textsect.Close();
  gfile.Close();
  NoteEarlierListsBeyond(s, InFolder(paths.VbbsDir, "DATA"), "TEXT", converted + 1, "text list");
}

}  // namespace pelorin
