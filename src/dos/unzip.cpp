// The archiver: "pkunzip ARCHIVE [MEMBER]" on libzip, into the current directory, folders dropped.
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "dos/machine.h"
#include "dos/names.h"
#include "dos/process.h"

namespace pelorin::dos {
namespace {

// A member's name without its folders, as DOS takes it: "PKUNZIP.EXE." is PKUNZIP.EXE.
std::string BaseName(std::string_view name) {
  auto at = name.find_last_of("/\\:");
  if (at != std::string_view::npos) name.remove_prefix(at + 1);
  return ComparedName(name);
}

// The names DOS gives its devices: a file of that name, whatever its extension, is the device.
bool IsDeviceName(std::string_view name) {
  std::string stem = UpperCase(name.substr(0, name.find('.')));
  if (stem == "CON" || stem == "NUL" || stem == "AUX" || stem == "PRN") return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) &&
         stem[3] >= '1' && stem[3] <= '9';
}

std::string SizeText(std::uint64_t n) {
  // Only exact multiples are shortened, so no size is ever rounded: 3145728 gives "3 MiB", 1572864
  // stays "1572864 bytes".
  if (n >= (std::uint64_t{1} << 20) && n % (std::uint64_t{1} << 20) == 0) {
    return std::to_string(n >> 20) + " MiB";
  }
  return std::to_string(n) + " bytes";
}

// Asked only about methods libzip cannot unpack, which is why the common ones have no case here.
const char* MethodName(int method) {
  switch (method) {
    case 1:
      return "shrink";
    case 2:
    case 3:
    case 4:
    case 5:
      return "reduce";
    case 6:
      return "implode";
    default:
      return "an unsupported method";
  }
}

// libzip reads the archive through the host disk, whatever disk that is.
struct ArchiveSource {
  HostDisk& disk;
  fs::path path;
  std::unique_ptr<HostFile> file;
  // Set when the source is opened; seeks are checked against it and count from it when relative to
  // the end.
  std::uint64_t size = 0;
  // The last failure, kept here until libzip asks for it with ZIP_SOURCE_ERROR. It needs
  // zip_error_init before first use.
  zip_error_t error;
};

// libzip's handles, each freed by its own call however the extraction ends.
struct ArchiveSourceDelete {
  void operator()(ArchiveSource* source) const {
    zip_error_fini(&source->error);
    delete source;
  }
};
struct ZipSourceFree {
  void operator()(zip_source_t* source) const { zip_source_free(source); }
};
struct ZipDiscard {  // the archive is read only: nothing to write back
  void operator()(zip_t* zip) const { zip_discard(zip); }
};
struct ZipFileClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

zip_int64_t ReadArchive(void* state, void* data, zip_uint64_t length, zip_source_cmd_t cmd) {
  auto& src = *static_cast<ArchiveSource*>(state);
  auto fail = [&](int err) -> zip_int64_t {
    zip_error_set(&src.error, ZIP_ER_READ, err);
    return -1;
  };
  switch (cmd) {
    case ZIP_SOURCE_OPEN: {
      HostResult<std::unique_ptr<HostFile>> opened = src.disk.Open(src.path, OpenMode::kRead);
      if (!opened) return fail(opened.error().number);
      src.file = std::move(opened).value();
      const HostResult<std::uint64_t> size = src.file->Size();
      if (!size) return fail(size.error().number);
      src.size = *size;
      return 0;
    }
    case ZIP_SOURCE_READ: {
      const HostResult<std::size_t> read = src.file->Read(static_cast<char*>(data), length);
      if (!read) return fail(read.error().number);
      return static_cast<zip_int64_t>(*read);
    }
    case ZIP_SOURCE_CLOSE:
      if (src.file) src.file->Close();
      src.file.reset();
      return 0;
    case ZIP_SOURCE_STAT: {
      auto* st = static_cast<zip_stat_t*>(data);
      zip_stat_init(st);
      HostInfo info = src.disk.Info(src.path);
      st->size = info.size;
      st->valid |= ZIP_STAT_SIZE;
      return sizeof(*st);
    }
    case ZIP_SOURCE_ERROR:
      return zip_error_to_data(&src.error, data, length);
    case ZIP_SOURCE_FREE:
      ArchiveSourceDelete{}(&src);
      return 0;
    case ZIP_SOURCE_SEEK: {
      zip_int64_t at =
          zip_source_seek_compute_offset(src.file->Position(), src.size, data, length, &src.error);
      if (at < 0) return -1;
      if (int err = src.file->Seek(static_cast<std::uint64_t>(at))) return fail(err);
      return 0;
    }
    case ZIP_SOURCE_TELL:
      return static_cast<zip_int64_t>(src.file->Position());
    case ZIP_SOURCE_SUPPORTS:
      return zip_source_make_command_bitmap(
          ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
          ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, -1);
    default:
      zip_error_set(&src.error, ZIP_ER_OPNOTSUPP, 0);
      return -1;
  }
}

// A member's name as Info-ZIP's unzip takes it literally: it reads "[", "*" and "?" as a
// pattern, "\\" as the escape, and a leading "-" as an option.
std::string LiteralForInfoZip(std::string_view name) {
  std::string literal;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (c == '\\' || c == '[' || c == '*' || c == '?' || (i == 0 && c == '-')) literal += '\\';
    literal += c;
  }
  return literal;
}

// Why Info-ZIP gave no member: it cannot see the disk's files, it is not installed, it could not
// be started or its output not written (an errno value), the member came out longer than
// declared, unzip itself failed, or the disk refused the part file or its renaming.
struct InfoZipFailure {
  enum class Kind : std::uint8_t {
    kUnreachable,
    kNotInstalled,
    kNotStarted,
    kOutput,
    kTooLong,
    kFailed,
    kDisk,
  };
  Kind kind;
  int error = 0;            // kNotStarted, kOutput: errno; kDisk: the disk's error
  std::uint64_t limit = 0;  // kTooLong: the declared size
  std::string text() const {
    switch (kind) {
      case Kind::kUnreachable:
        return "Info-ZIP cannot reach the archive";
      case Kind::kNotInstalled:
        return "Info-ZIP unzip is not installed";
      case Kind::kNotStarted:
      case Kind::kOutput:
        return std::strerror(error);
      case Kind::kTooLong:
        return "it came out longer than its declared " + SizeText(limit);
      case Kind::kFailed:
        return "unzip could not extract it";
      case Kind::kDisk:
        break;
    }
    return HostReason(error);
  }
};

// Info-ZIP's unzip decodes the old PKZIP methods: run directly (no shell), the member to a file.
// Its output is counted as it comes: past `limit` bytes it is ended.
Result<void, InfoZipFailure> ExtractWithInfoZip(const fs::path& archive, const std::string& member,
                                                HostFile& to, std::uint64_t limit) {
  using Why = InfoZipFailure::Kind;
  if (!FindOnPath("unzip")) return InfoZipFailure{Why::kNotInstalled};
  ProcessLaunch launch;
  // -p: to standard output; -C: match the name given without regard to case; the name is data.
  launch.argv = {"unzip", "-p", "-C", archive.string(), LiteralForInfoZip(member)};
  // Through the disk, as every other file the run writes.
  launch.output_sink = [&to](std::string_view bytes) { return to.Write(bytes); };
  // One byte more than allowed is enough to know it is too much.
  launch.output_limit = limit + 1;
  const ProcessResult run = RunProcess(launch);
  if (run.outcome == ProcessResult::kNotStarted) return InfoZipFailure{Why::kNotStarted, run.error};
  if (run.output_bytes > limit || run.output_cut) return InfoZipFailure{Why::kTooLong, 0, limit};
  if (run.output_error) return InfoZipFailure{Why::kOutput, run.output_error};
  if (run.outcome != ProcessResult::kExited || run.status != 0) {
    return InfoZipFailure{Why::kFailed};
  }
  return {};
}

// A member Info-ZIP unpacks, into `part` through the disk, no more than `limit` bytes of it.
Result<void, InfoZipFailure> ExtractPart(HostDisk& disk, const fs::path& archive,
                                         const std::string& member, const fs::path& part,
                                         std::uint64_t limit) {
  using Why = InfoZipFailure::Kind;
  HostResult<std::unique_ptr<HostFile>> opened = disk.Open(part, OpenMode::kOutput);
  if (!opened) return InfoZipFailure{Why::kDisk, opened.error().number};
  const std::unique_ptr<HostFile> out = std::move(opened).value();
  const Result<void, InfoZipFailure> got = ExtractWithInfoZip(archive, member, *out, limit);
  const int closed = out->Close();
  if (!got) return got;
  if (closed) return InfoZipFailure{Why::kDisk, closed};
  return {};
}

// A member packed with a method libzip lacks: unpacked by Info-ZIP into `part`, then renamed to
// `to`.
Result<void, InfoZipFailure> ExtractByInfoZip(HostDisk& disk, const fs::path& archive,
                                              const std::string& member, const fs::path& part,
                                              const fs::path& to, std::uint64_t limit) {
  using Why = InfoZipFailure::Kind;
  // Another program sees only the host's own files.
  if (!disk.SeenByPrograms()) return InfoZipFailure{Why::kUnreachable};
  if (Result<void, InfoZipFailure> got = ExtractPart(disk, archive, member, part, limit); !got) {
    return got;
  }
  if (int err = disk.Rename(part, to)) return InfoZipFailure{Why::kDisk, err};
  return {};
}

// One member to extract: where it goes and what it may write.
struct Member {
  zip_uint64_t index;
  std::string entry;       // its name in the archive
  std::string base;        // without its folders, as DOS takes it
  fs::path to;             // the host file it becomes
  fs::path part;           // written under this name first (PartOf)
  std::uint64_t declared;  // its declared size
};

using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

}  // namespace

// One "pkunzip ARCHIVE [MEMBER]": the archive opened, each member looked at in turn and extracted
// by libzip or by Info-ZIP; a few failures named, the rest counted.
class Unzipping {
 public:
  Unzipping(Machine& machine, std::string_view member, const std::vector<std::string>& keep,
            std::set<std::string>* held)
      : m_(machine),
        disk_(machine.disk_),
        member_(member),
        keep_(keep),
        held_(held),
        matched_(member.empty()) {}

  void From(std::string_view archive) {
    std::string name(archive);
    if (name.find('.') == std::string::npos) name += ".zip";
    shown_ = m_.AbsoluteDosPath(name);
    const std::optional<fs::path> host = m_.Find(name);
    if (!host || !m_.CanOpenForReading(name)) {
      m_.Warn(shown_, "the archive is not there; nothing is extracted from it");
      return;
    }
    host_ = *host;
    const ZipHandle zip = OpenArchive();
    if (!zip) return;
    here_ = *m_.Find(m_.CurrentDirectory());
    m_.GuardFolder(here_, "extract into", here_);
    read_from_ = disk_.Info(host_);
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
      if (!EachMember(zip.get(), static_cast<zip_uint64_t>(i))) break;
    }
    if (failures_ > 3) {
      m_.Warn(shown_, std::to_string(failures_ - 3) + " more members could not be extracted");
    }
    if (!matched_) {
      m_.Warn(shown_, "cannot extract " + std::string(member_) + ": it is not in the archive");
    }
  }

 private:
  // The archive, read by libzip through the disk; nothing (said why) when it is no zip archive.
  ZipHandle OpenArchive() const {
    std::unique_ptr<ArchiveSource, ArchiveSourceDelete> source(
        new ArchiveSource{disk_, host_, nullptr, 0, {}});
    zip_error_init(&source->error);
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, ZipSourceFree> from(
        zip_source_function_create(ReadArchive, source.get(), &error));
    if (from) static_cast<void>(source.release());  // the zip source frees it (ZIP_SOURCE_FREE)
    ZipHandle zip(from ? zip_open_from_source(from.get(), ZIP_RDONLY, &error) : nullptr);
    if (zip) static_cast<void>(from.release());  // the archive owns its source now
    if (!zip) {
      m_.Warn(shown_, std::string("cannot be read as a zip archive (") +
                          zip_error_strerror(&error) + "); nothing is extracted from it");
    }
    zip_error_fini(&error);
    return zip;
  }

  // The archive's entry `index`: passed over, refused, or extracted. False when extraction stops
  // there.
  bool EachMember(zip_t* zip, zip_uint64_t index) {
    zip_stat_t st;
    if (zip_stat_index(zip, index, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) return true;
    const std::optional<std::string> base = Asked(st.name);
    if (!base) return true;
    // The declared size bounds what the member may write, and the archive's whole output.
    const std::uint64_t declared = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    const std::optional<Member> member = Placed(index, st.name, *base, declared);
    if (!member) return true;
    if (written_ + declared > m_.extraction_limit_) {
      m_.Warn(shown_, "extracting " + *base + " (" + SizeText(declared) +
                          ") would take the archive's output past " +
                          SizeText(m_.extraction_limit_) +
                          ", far more than a distribution holds; extraction stops there");
      return false;
    }
    m_.Changed(here_);
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0)) {
      ExtractOldMethod(*member, st.comp_method);
    } else {
      ExtractByLibzip(zip, *member);
    }
    return true;
  }

  // A file member's name as DOS takes it, noted as held, when it is the member asked for (or
  // every member is); nothing for a folder, a name of dots alone, or another member.
  std::optional<std::string> Asked(const std::string& entry) {
    if (!entry.empty() && (entry.back() == '/' || entry.back() == '\\')) return std::nullopt;
    std::string base = BaseName(entry);
    if (base.find_first_not_of('.') == std::string::npos) return std::nullopt;  // empty, or dots
    if (held_) held_->insert(base);
    if (!member_.empty() && base != BaseName(member_)) return std::nullopt;
    matched_ = true;
    return base;
  }

  // Where the member goes, guarded for the write; nothing (said why) when it may not go there: a
  // device's name, the archive itself, a file the installation needs, a folder in the way.
  std::optional<Member> Placed(zip_uint64_t index, const std::string& entry,
                               const std::string& base, std::uint64_t declared) {
    if (IsDeviceName(base)) {
      m_.Warn(shown_, "the member " + base + " is named like a DOS device; DOS refuses it as a " +
                          "file name, so it is not extracted");
      return std::nullopt;
    }
    const std::optional<fs::path> existing = m_.Find(base);
    fs::path to = existing ? *existing : here_ / base;
    const HostInfo there = disk_.Info(to);
    const bool is_archive = SameFile(there, read_from_);
    const bool kept = std::any_of(keep_.begin(), keep_.end(),
                                  [&](const std::string& k) { return ComparedName(k) == base; });
    if (is_archive || kept) {
      m_.Warn(shown_,
              "the member " + base + " would replace " +
                  (is_archive ? "the archive being read" : "a file the installation needs") +
                  "; it is not extracted");
      return std::nullopt;
    }
    if (m_.IsDirHost(to)) {
      Failed(base, "a folder of that name is in the way");
      return std::nullopt;
    }
    m_.GuardReplace(to, there, "extract");
    // Written under a name of its own and renamed into place when whole, so a member cut short
    // never stands under its own name, nor over the file it was to replace.
    fs::path part = PartOf(to);
    return Member{index, entry, base, std::move(to), std::move(part), declared};
  }

  // A member packed with an old method libzip lacks, by Info-ZIP.
  void ExtractOldMethod(const Member& member, int method) {
    const Result<void, InfoZipFailure> got =
        ExtractByInfoZip(disk_, host_, member.entry, member.part, member.to,
                         std::min(member.declared, m_.extraction_limit_ - written_));
    m_.Changed(here_);
    if (got) {
      written_ += member.declared;
      return;
    }
    disk_.RemoveFile(member.part);
    m_.Warn(shown_, "cannot extract " + member.base + ": it is packed with " + MethodName(method) +
                        " and " + got.error().text());
  }

  // A member libzip decodes: into its part file, renamed into place when whole.
  void ExtractByLibzip(zip_t* zip, const Member& member) {
    const std::unique_ptr<zip_file_t, ZipFileClose> in(zip_fopen_index(zip, member.index, 0));
    if (!in) {
      Failed(member.base, zip_strerror(zip));
      return;
    }
    HostResult<std::unique_ptr<HostFile>> opened = disk_.Open(member.part, OpenMode::kOutput);
    if (!opened) {
      Failed(member.base, opened.error().text());
      return;
    }
    const std::unique_ptr<HostFile> out = std::move(opened).value();
    const std::optional<std::uint64_t> bytes = CopyOut(in.get(), *out, member);
    bool ok = bytes.has_value();
    if (int err = out->Close(); err && ok) {
      Failed(member.base, HostReason(err));
      ok = false;
    }
    if (ok) {
      if (int err = disk_.Rename(member.part, member.to)) {
        Failed(member.base, HostReason(err));
        ok = false;
      }
    }
    if (ok) {
      written_ += *bytes;
    } else {
      disk_.RemoveFile(member.part);
    }
    m_.Changed(here_);
  }

  // The member's bytes from libzip to `out`, no more than declared: how many, or nothing (said
  // why) when a read or a write failed or it held more.
  std::optional<std::uint64_t> CopyOut(zip_file_t* in, HostFile& out, const Member& member) {
    std::string buffer(1 << 16, '\0');
    std::uint64_t bytes = 0;
    for (;;) {
      const zip_int64_t got = zip_fread(in, buffer.data(), buffer.size());
      if (got < 0) {
        Failed(member.base, zip_file_strerror(in));
        return std::nullopt;
      }
      if (got == 0) return bytes;
      bytes += static_cast<std::uint64_t>(got);
      if (bytes > member.declared) {
        Failed(member.base, "it holds more than its declared " + SizeText(member.declared));
        return std::nullopt;
      }
      if (int err = out.Write(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
        Failed(member.base, HostReason(err));
        return std::nullopt;
      }
    }
  }

  // A disk that refuses one member usually refuses them all: a few are named, the rest counted.
  void Failed(const std::string& base, const std::string& why) {
    if (++failures_ <= 3) m_.Warn(shown_, "cannot extract " + base + ": " + why);
  }

  Machine& m_;
  HostDisk& disk_;
  const std::string_view member_;  // empty: every member
  const std::vector<std::string>& keep_;
  std::set<std::string>* const held_;
  std::string shown_;          // the archive, as DOS names it
  fs::path host_;              // the archive's host file
  HostInfo read_from_;         // and what it is, so that no member replaces it
  fs::path here_;              // the folder extracted into
  bool matched_;               // the member asked for is in the archive
  int failures_ = 0;           // members that could not be extracted
  std::uint64_t written_ = 0;  // by this archive so far
};

void Machine::Unzip(std::string_view archive, std::string_view member,
                    const std::vector<std::string>& keep, std::set<std::string>* held) {
  Unzipping(*this, member, keep, held).From(archive);
}

}  // namespace pelorin::dos
