// The listing conversion of one file area: every live file of its .DIR listing becomes a 181-byte
// entry in the area's .DAT file, its extended description goes to the .BIN file, and the file is
// copied into the area's VBBS folder.
#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/error.h"
#include "dos/names.h"
#include "files/extended_descriptions.h"
#include "files/file_area.h"
#include "formats/vbbs/database_dat.h"
#include "formats/vbbs/database_writer.h"
#include "formats/wwiv/dir_listing.h"
#include "run/area_copies.h"
#include "run/area_names.h"
#include "run/paths.h"
#include "run/progress.h"
#include "run/record_file.h"

namespace pelorin {
namespace {

struct ListedFile {
  Bytes name;  // blanks removed: "TOOLS   .ZIP" is TOOLS.ZIP
  Bytes description;
  Bytes upload_date;
  Bytes uploader;  // the name before " #"
  std::int64_t downloads;
  std::int64_t uploader_node;
  std::int64_t uploader_user;
  std::int64_t size;
};

// The name of a listing record, blanks removed.
Bytes ListedName(std::string_view rec) {
  return ReplaceAll(GetText(rec, listing_record::kFileName), " ", "");
}

ListedFile ReadListedFile(std::string_view rec) {
  using namespace listing_record;
  return ListedFile{
      .name = ListedName(rec),
      .description = GetText(rec, kDescription),
      .upload_date = GetText(rec, kUploadDate),
      .uploader = TextBefore(GetText(rec, kUploader), " #"),
      .downloads = GetInt(rec, kDownloads),
      .uploader_node = GetInt(rec, kUploaderNode),
      .uploader_user = GetInt(rec, kUploaderUser),
      .size = GetInt(rec, kFileSize),
  };
}

// How many records after the header are live files: the header's count, unless the listing
// holds fewer records than that. A negative count is no live file at all.
std::int64_t LiveRecords(Session& s, dos::File& listing, RecordFile& records) {
  const std::uint64_t size = listing.Size();
  if (size == 0) return 0;
  const std::string_view header = *records.Next();
  // Records after the header, a short last one included.
  const auto held = static_cast<std::int64_t>((size - 1) / listing_record::kSize);
  const std::int64_t count = GetInt(header, listing_record::kLiveCount);
  if (count < 0) {
    s.Warn(listing.dos_path(),
           "the header counts " + std::to_string(count) + " files; none is converted");
    return 0;
  }
  if (count <= held) return count;
  s.Warn(listing.dos_path(), "the header counts " + std::to_string(count) +
                                 " files but the listing holds " + std::to_string(held) +
                                 " records; all are converted");
  return held;
}

// Where a listed file comes from: the listing and its record.
struct ListingPlace {
  const std::string& listing;
  std::int64_t record;
};

int OriginNode(Session& s, Network network, const ListingPlace& at, const ListedFile& file) {
  if (file.uploader_node <= 0) return 0;
  const std::optional<int> mapped = MappedNodeNumber(network, file.uploader_node);
  const int node = mapped.value_or(0);
  if (!mapped) {
    s.Warn(at.listing, at.record,
           fmt::format("file {}: uploader node {} has no number in the target network; written "
                       "as 0",
                       file.name, file.uploader_node));
  }
  return node;
}

// The entry of a listed file; its text's position and length are the database writer's.
RecordBuilder FileEntry(Session& s, Network network, const ListingPlace& at,
                        const ListedFile& file) {
  using namespace database_entry;
  RecordBuilder entry(kSize);
  entry.Int(kSenderUser, file.uploader_user)
      .Int(kRecipientUser, 0)
      .Text(kSenderName, file.uploader)
      .Text(kSpacesAfterSenderName, "")
      .Int(kOriginNode, OriginNode(s, network, at, file))
      .Int(kDestinationNode, 0)
      .Text(kSpacesAfterDestinationNode, "")
      .Text(kTitle, file.description)
      .Int(kZeroAfterTitle, 0)
      .Text(kDate, file.upload_date)
      .Text(kTime, "")
      .Int(kZeroAfterTime, 0)
      .Int(kFileSize, file.size)
      .Text(kFileName, file.name)
      .Int(kNetworkCode, kFileCode)
      .Int(kDownloads, file.downloads)
      .Int(kMailNumber, 0);
  return entry;
}

constexpr AreaFileKind kListedFile{
    .name = "listed file", .copied = Tally::kFilesCopied, .not_found = Tally::kListedFilesNotFound};

// The name of record `number`, read where it lies; a record cut short reads as zero bytes.
Bytes ListedNameAt(dos::File& listing, std::int64_t number) {
  listing.Seek(static_cast<std::uint64_t>(number) * listing_record::kSize);
  Bytes bytes = listing.Read(listing_record::kFileName.width);
  bytes.resize(listing_record::kFileName.width, '\0');
  return ListedName(bytes);
}

// Which of the live records 1..live are the first of their names, and so listed: a record whose
// name an earlier record's 12-byte name field holds, as DOS compares names (SY1.ZIP is sy1.zip),
// is left out (a 13-byte name never is). Found
// by sorting a hash of each record's 12-byte name with its number, eight bytes a record, then
// reading back only the records whose hashes meet, so no two names are ever taken for one. The
// listing's position is where it was.
std::vector<bool> FirstOfTheirNames(Session& s, dos::File& listing, std::int64_t live) {
  std::vector<bool> first(static_cast<std::size_t>(live) + 1, true);
  if (live <= 1) return first;
  const std::uint64_t resume = listing.Position();
  const auto bits = static_cast<int>(std::bit_width(static_cast<std::uint64_t>(live)));
  const std::uint64_t numbers = (std::uint64_t{1} << bits) - 1;
  std::vector<std::uint64_t> keys;
  keys.reserve(static_cast<std::size_t>(live));
  {
    listing.Seek(0);
    RecordFile records(s, listing, listing_record::kSize, 0);
    records.Quiet();
    records.Next();  // the header
    for (std::int64_t number = 1; number <= live; ++number) {
      const Bytes field =
          dos::ComparedName(ListedName(*records.Next()).substr(0, database_entry::kFileName.width));
      keys.push_back((std::hash<std::string_view>{}(field) << bits) |
                     static_cast<std::uint64_t>(number));
    }
  }
  std::sort(keys.begin(), keys.end());  // a hash's records in listing order
  for (std::size_t at = 0; at < keys.size();) {
    std::size_t end = at + 1;
    while (end < keys.size() && (keys[end] & ~numbers) == (keys[at] & ~numbers)) ++end;
    if (end - at > 1) {
      std::unordered_set<Bytes> fields;  // the names of this hash, nearly always one
      for (std::size_t k = at; k < end; ++k) {
        const auto number = static_cast<std::int64_t>(keys[k] & numbers);
        const Bytes name = ListedNameAt(listing, number);
        if (fields.contains(dos::ComparedName(name)))
          first[static_cast<std::size_t>(number)] = false;
        fields.insert(dos::ComparedName(name.substr(0, database_entry::kFileName.width)));
      }
    }
    at = end;
  }
  listing.Seek(resume);
  return first;
}

// The listing read again for the files to copy, in order: the listed records whose names are
// plain (the others were warned about as they were listed).
class ListedCopies {
 public:
  ListedCopies(Session& s, dos::File& listing, const std::vector<bool>& listed)
      : records_(s, listing, listing_record::kSize, 0), listed_(listed) {
    records_.Quiet();
    listing.Seek(0);
    records_.Next();  // the header
  }
  // The next name to copy, with its record.
  std::optional<NamedCopy> Next() {
    while (record_ + 1 < static_cast<std::int64_t>(listed_.size())) {
      Bytes name = ListedName(*records_.Next());
      ++record_;
      if (listed_[static_cast<std::size_t>(record_)] && IsPlainName(name)) {
        return NamedCopy{std::move(name), record_};
      }
    }
    return std::nullopt;
  }

 private:
  RecordFile records_;
  const std::vector<bool>& listed_;
  std::int64_t record_ = 0;
};

// Copies the area's files into its VBBS folder, in listing order, from its folder as DOS takes it
// from the WWIV folder; returns how many were copied.
std::int64_t CopyListedFiles(Session& s, const Board& board, const FileArea& area,
                             dos::File& listing, const std::vector<bool>& listed,
                             std::int64_t copies) {
  if (copies == 0 || !EnterAreaSource(s, TryChangeTo(s, board.WwivDir), area.path,
                                      "file area \"" + area.name + "\"")) {
    return 0;
  }
  return CopyAreaFiles(s, kListedFile, listing.dos_path(),
                       s.dos.AbsoluteDosPath(InFolder(board.VbbsDir, area.vbbs_name)), copies,
                       [&]() -> NamedCopies {
                         auto names = std::make_shared<ListedCopies>(s, listing, listed);
                         return [names] { return names->Next(); };
                       });
}

}  // namespace

AreaCounts ConvertFileListing(Session& s, const Board& board, const AreaNames& earlier,
                              const FileArea& area) {
  // Written from the start over an old file. A DATABASE folder the tree could not make ends the
  // run here as a path not found, as for the message areas.
  const std::string stem = InFolder(InFolder(board.VbbsDir, "DATABASE"), area.vbbs_name);
  dos::File entries = s.dos.OpenReplacement(stem + ".DAT");
  dos::File texts = s.dos.OpenReplacement(stem + ".BIN");

  dos::File listing = s.dos.OpenReadOnly(InFolder(board.DataDir, area.file_name + ".DIR"));
  // WWIV makes an area's listing, header and all, at the first upload: an area without one holds
  // nothing yet.
  if (!listing.is_open()) {
    s.Count(Tally::kEmptyAreas);
  } else if (listing.Size() == 0) {
    WarnNothingIn(s, listing, "",
                  "file area \"" + std::string(area.name) + "\" will have no files listed");
  }
  dos::File ext = s.dos.OpenReadOnly(InFolder(board.DataDir, area.file_name + ".EXT"));
  // The header is record 0; the files are records 1 on.
  RecordFile records(s, listing, listing_record::kSize, 0);
  const std::int64_t live = LiveRecords(s, listing, records);
  const std::vector<bool> listed = FirstOfTheirNames(s, listing, live);
  ExtendedDescriptions descriptions(ext);

  DatabaseWriter database(entries, texts);
  // A folder an earlier run filled: what the listing names now, to tell what it no longer names.
  const bool reused = earlier.earlier_folders.contains(dos::ComparedName(area.vbbs_name));
  std::unordered_set<std::string> names;
  std::int64_t copies = 0;
  std::int64_t listed_files = 0;
  for (std::int64_t number = 1; number <= live; ++number) {
    const ListingPlace at{listing.dos_path(), number};
    const ListedFile file = ReadListedFile(*records.Next());
    if (!listed[static_cast<std::size_t>(number)]) continue;
    s.progress.Item(file.name);

    RecordBuilder entry = FileEntry(s, board.network, at, file);
    database.AddText(descriptions.TextOf(file.name));
    database.AddEntry(entry);
    if (Copyable(s, kListedFile, at.listing, at.record, file.name)) {
      ++copies;
      if (reused) names.insert(dos::ComparedName(file.name));
    }
    s.Count(Tally::kFilesListed);
    ++listed_files;
  }
  const std::int64_t copied = CopyListedFiles(s, board, area, listing, listed, copies);
  if (reused) {
    NoteFilesNoLongerListed(s, InFolder(board.VbbsDir, area.vbbs_name),
                            "the listing of file area \"" + area.name + "\"", names);
  }

  ext.Close();
  listing.Close();
  texts.Close();
  entries.Close();
  // A listed file is carried over with its file; an entry whose file is not there is not.
  return {.carried = copied, .skipped = listed_files - copied};
}

}  // namespace pelorin
