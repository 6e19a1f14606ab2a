// pelorin-sample: writes a sample WWIV board and the stand-in VBBS distribution for the demo, and
// tours a converted VBBS installation afterwards.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "formats/vbbs/database_cfg.h"
#include "formats/vbbs/database_dat.h"
#include "formats/vbbs/text_list.h"
#include "formats/vbbs/textsect_cfg.h"
#include "support/fixture.h"
#include "support/sample_board.h"

namespace fs = std::filesystem;
using namespace pelorin;
using namespace pelorin::test;

namespace {

constexpr const char* kUsage =
    "Usage: pelorin-sample DIR [--users N] [--messages N] [--files N] [--own-files N]\n"
    "                          [--sub-boards N] [--wwiv-names] [--one-file-area]\n"
    "                          [--mixed-case] [--seed N] [--wwiv-version old|4.24]\n"
    "       pelorin-sample --tour VBBSDIR\n"
    "\n"
    "Writes a sample WWIV board into DIR/d/WWIV (drive D:) and the VBBS starting folder with the\n"
    "stand-in distribution into DIR/c/VBBS (drive C:). The WWIV system password is SYSOP.\n"
    "--own-files N stores every N-th message in a file of its own, named by the reference's\n"
    "bytes in order, or with --wwiv-names in plain hexadecimal as WWIV names it.\n"
    "--sub-boards N spreads the posts over N sub-boards at least; --one-file-area lists every\n"
    "file in one area; --mixed-case gives the files and folders names in mixed case.\n"
    "--wwiv-version 4.24 (the default) lays the board out as WWIV 4.24 does: 1024-byte user\n"
    "records, NETWORKS.DAT with WWIVnet and WWIVlink, SUBS.XTR; old as WWIV before 4.22.\n"
    "With --tour, shows what a converted VBBS installation holds.\n";

constexpr int kUserRecord = 370;  // one user of userfile.dat

[[noreturn]] void Usage(const std::string& what) {
  std::fprintf(stderr, "pelorin-sample: %s\n%s", what.c_str(), kUsage);
  std::exit(2);
}

int Number(const std::string& option, const char* text) {
  char* end = nullptr;
  long n = std::strtol(text, &end, 10);
  if (*text == '\0' || *end != '\0' || n < 0 || n > 9999999) {
    Usage(option + " wants a number from 0 to 9999999 (got '" + text + "')");
  }
  return static_cast<int>(n);
}

// A host file or folder by its DOS name: exact first, then without regard to case.
fs::path Lookup(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  if (fs::exists(folder / name, ec)) return folder / name;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string found = entry.path().filename().string();
    if (found.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      same = std::toupper(static_cast<unsigned char>(found[i])) ==
             std::toupper(static_cast<unsigned char>(name[i]));
    }
    if (same) return entry.path();
  }
  return folder / name;
}

std::uintmax_t SizeOf(const fs::path& file) {
  std::error_code ec;
  std::uintmax_t size = fs::file_size(file, ec);
  return ec ? 0 : size;
}

int FilesIn(const fs::path& folder) {
  int n = 0;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) n += entry.is_regular_file() ? 1 : 0;
  return n;
}

std::string Trimmed(Bytes text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

int Tour(const fs::path& vbbs) {
  std::error_code ec;
  if (!fs::is_directory(vbbs, ec)) {
    std::fprintf(stderr, "pelorin-sample: %s is no folder\n", vbbs.c_str());
    return 1;
  }
  // Counting the files of any folder would show zeros as if a conversion had carried nothing.
  for (const char* name : {"MAIN.CFG", "DATABASE.CFG"}) {
    if (!fs::is_regular_file(Lookup(vbbs, name), ec)) {
      std::fprintf(stderr, "pelorin-sample: %s is not a VBBS installation: it holds no %s\n",
                   vbbs.c_str(), name);
      return 1;
    }
  }
  std::printf("A tour of the VBBS installation in %s\n", vbbs.c_str());
  const fs::path data = Lookup(vbbs, "DATA");
  std::printf("  users: %ju in DATA\\USERFILE.DAT\n",
              SizeOf(Lookup(data, "USERFILE.DAT")) / kUserRecord);

  namespace db = database_record;
  Bytes list = ReadFile(Lookup(vbbs, "DATABASE.CFG"));
  std::map<std::string, int> kinds;
  std::vector<std::string> lines;
  std::int64_t messages = 0;
  const fs::path database = Lookup(vbbs, "DATABASE");
  for (std::size_t at = 0; at + db::kSize <= list.size(); at += db::kSize) {
    Bytes rec = list.substr(at, db::kSize);
    std::string name = Trimmed(GetText(rec, db::kName));
    std::string kind = Trimmed(GetText(rec, db::kKind));
    std::string title = Trimmed(GetText(rec, db::kTitle));
    ++kinds[kind];
    std::uintmax_t items = SizeOf(Lookup(database, name + ".DAT")) / message_header::kSize;
    std::string line = "    " + name + std::string(name.size() < 9 ? 9 - name.size() : 1, ' ') +
                       kind + "  " + title + ": " + std::to_string(items);
    if (kind == "F") {
      line += " files listed, " + std::to_string(FilesIn(Lookup(vbbs, name))) + " copied";
    } else {
      line += " messages";
      messages += static_cast<std::int64_t>(items);
    }
    lines.push_back(line);
  }
  std::printf("  databases: %zu in DATABASE.CFG (", lines.size());
  const char* sep = "";
  for (const auto& [kind, n] : kinds) {
    std::printf("%s%d of kind %s", sep, n, kind.c_str());
    sep = ", ";
  }
  std::printf("), %jd messages in all\n", static_cast<std::intmax_t>(messages));
  for (const auto& line : lines) std::printf("%s\n", line.c_str());

  Bytes sections = ReadFile(Lookup(vbbs, "TEXTSECT.CFG"));
  std::printf("  text sections: %zu in TEXTSECT.CFG\n", sections.size() / section_entry::kSize);
  for (std::size_t at = 0, n = 1; at + section_entry::kSize <= sections.size();
       at += section_entry::kSize, ++n) {
    Bytes rec = sections.substr(at, section_entry::kSize);
    std::string folder = Trimmed(GetText(rec, section_entry::kFolder));
    std::uintmax_t texts =
        SizeOf(Lookup(data, "TEXT" + std::to_string(n) + ".DAT")) / text_list_entry::kSize;
    std::printf("    %s  %s: %ju texts listed, %d copied\n", folder.c_str(),
                Trimmed(GetText(rec, section_entry::kName)).c_str(), texts,
                FilesIn(Lookup(vbbs, folder)));
  }
  return 0;
}

void CopyTree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) Usage("name the folder to write the sample into");
  if (args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args[0] == "--tour") {
    if (args.size() != 2) Usage("--tour wants the VBBS folder");
    return Tour(args[1]);
  }
  fs::path target;
  SampleSizes sizes;
  bool mixed_case = false;
  sizes.version = WwivVersion::k424;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() {
      if (i + 1 >= args.size()) Usage(arg + " needs a value");
      return args[++i].c_str();
    };
    if (arg == "--users") {
      sizes.users = Number(arg, value());
    } else if (arg == "--own-files") {
      sizes.own_file_every = Number(arg, value());
    } else if (arg == "--sub-boards") {
      sizes.sub_boards = Number(arg, value());
    } else if (arg == "--wwiv-names") {
      sizes.wwiv_message_names = true;
    } else if (arg == "--one-file-area") {
      sizes.one_file_area = true;
    } else if (arg == "--mixed-case") {
      mixed_case = true;
    } else if (arg == "--messages") {
      sizes.messages = Number(arg, value());
    } else if (arg == "--files") {
      sizes.files = Number(arg, value());
    } else if (arg == "--wwiv-version") {
      std::string version = value();
      if (version == "old") {
        sizes.version = WwivVersion::kOld;
      } else if (version == "4.24") {
        sizes.version = WwivVersion::k424;
      } else {
        Usage("--wwiv-version wants old or 4.24 (got '" + version + "')");
      }
    } else if (arg == "--seed") {
      sizes.seed = static_cast<std::uint32_t>(Number(arg, value()));
    } else if (!arg.empty() && arg[0] == '-') {
      Usage("unknown option '" + arg + "'");
    } else if (target.empty()) {
      target = arg;
    } else {
      Usage("one folder only (got '" + arg + "' too)");
    }
  }
  if (target.empty()) Usage("name the folder to write the sample into");

  try {
    Board board;  // built in a temporary folder, then copied: the builders write through it
    SampleCounts made = WriteSampleBoard(board, sizes);
    CopyTree(board.c_root(), target / "c");
    CopyTree(board.d_root(), target / "d");
    if (mixed_case) {
      MixCase(target / "c");
      MixCase(target / "d");
    }
    std::printf(
        "pelorin-sample: %d users, %d voting questions, %d sub-boards with %jd messages "
        "(%d letters), %d file areas with %d files, %d text sections with %d texts\n",
        made.users, made.questions, made.sub_boards, static_cast<std::intmax_t>(made.messages),
        made.letters, made.file_areas, made.files, made.sections, made.texts);
    const fs::path where = fs::absolute(target).lexically_normal();
    std::printf(
        "pelorin-sample: the WWIV board is in %s (D:\\WWIV), the VBBS starting folder %s "
        "(C:\\VBBS)\n",
        Lookup(where / "d", "WWIV").c_str(), Lookup(where / "c", "VBBS").c_str());
    std::printf("pelorin-sample: map the drives with --drive C:=%s --drive D:=%s\n",
                (where / "c").c_str(), (where / "d").c_str());
    std::printf("pelorin-sample: the WWIV directory is D:\\WWIV, the system password %s\n",
                std::string(SampleWwiv(sizes.version).config.system_password).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pelorin-sample: cannot write the sample into %s: %s\n", target.c_str(),
                 e.what());
    return 1;
  }
  return 0;
}
