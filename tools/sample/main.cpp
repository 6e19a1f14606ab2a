// pelorin-sample: writes a sample WWIV board and the stand-in VBBS distribution for the demo
// (pelorin --tour shows what a conversion made of it).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/codec.h"
#include "support/fixture.h"
#include "support/sample_board.h"

namespace fs = std::filesystem;
using namespace pelorin;
using namespace pelorin::test;

namespace {

// Help prints this on standard output, a usage error on standard error. The default version it
// states is set in main, so the two have to change together.
constexpr const char* kUsage =
    "Usage: pelorin-sample DIR [--users N] [--messages N] [--files N] [--own-files N]\n"
    "                          [--sub-boards N] [--wwiv-names] [--one-file-area]\n"
    "                          [--mixed-case] [--seed N] [--wwiv-version old|4.24]\n"
    "\n"
    "Writes a sample WWIV board into DIR/d/WWIV (drive D:) and the VBBS starting folder with the\n"
    "stand-in distribution into DIR/c/VBBS (drive C:). The WWIV system password is SYSOP.\n"
    "--own-files N stores every N-th message in a file of its own, named by the reference's\n"
    "bytes in order, or with --wwiv-names in plain hexadecimal as WWIV names it.\n"
    "--sub-boards N spreads the posts over N sub-boards at least; --one-file-area lists every\n"
    "file in one area; --mixed-case gives the files and folders names in mixed case.\n"
    "--wwiv-version 4.24 (the default) lays the board out as WWIV 4.24 does: 1024-byte user\n"
    "records, NETWORKS.DAT with WWIVnet and WWIVlink, SUBS.XTR; old as WWIV before 4.22.\n"
    "pelorin --tour, started in the VBBS folder, shows what a conversion made of it.\n";

// Exit code 2 marks a wrong command line, 1 a sample that could not be written. Because this does
// not return, callers can go on as if their check had passed.
[[noreturn]] void Usage(const std::string& what) {
  std::fprintf(stderr, "pelorin-sample: %s\n%s", what.c_str(), kUsage);
  std::exit(2);
}

int Number(const std::string& option, const char* text) {
  const std::optional<std::int64_t> n = OptionNumber(text);
  // The empty result is tested first, so the value is read only when there is one. The upper limit
  // also makes the cast to int below lossless.
  if (!n || *n < 0 || *n > 9999999) {
    Usage(option + " wants a number from 0 to 9999999 (got '" + text + "')");
  }
  return static_cast<int>(*n);
}

// A host file or folder by its DOS name: exact first, then without regard to case.
fs::path Lookup(const fs::path& folder, const std::string& name) {
  // With an error code neither call throws on a folder that cannot be opened: the loop has no
  // entries and the exact name is returned at the end.
  std::error_code ec;
  if (fs::exists(folder / name, ec)) return folder / name;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    std::string found = entry.path().filename().string();
    // Equal lengths keep the index within both names.
    if (found.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      // The casts are needed because toupper is undefined for negative values, which a plain char
      // above 0x7F can have.
      same = std::toupper(static_cast<unsigned char>(found[i])) ==
             std::toupper(static_cast<unsigned char>(name[i]));
    }
    if (same) return entry.path();
  }
  return folder / name;
}

// Merges into a folder that already exists: files of the same name are overwritten, others stay.
// The parent folders are created first because copy does not make them.
void CopyTree(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) Usage("name the folder to write the sample into");
  // Help is recognised only as the first argument; further on it is refused as an unknown option.
  if (args[0] == "--help" || args[0] == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  fs::path target;
  SampleSizes sizes;
  bool mixed_case = false;
  // Sets the default the usage text promises; --wwiv-version can still replace it.
  sizes.version = WwivVersion::k424;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves the loop's own index on, so the value is not read again as an argument. The reference
    // arg still names the option after that, which the error messages rely on.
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
      // This test has to follow the known options and precede the folder, or a mistyped option
      // would be taken for the folder name.
      Usage("unknown option '" + arg + "'");
    } else if (target.empty()) {
      target = arg;
    } else {
      Usage("one folder only (got '" + arg + "' too)");
    }
  }
  // Also catches an empty argument, which is taken as the folder but leaves target empty. Nothing
  // has been written up to here, so a wrong command line leaves no files.
  if (target.empty()) Usage("name the folder to write the sample into");

  try {
    test::Board board;  // built in a temporary folder, then copied: the builders write through it
    SampleCounts made = WriteSampleBoard(board, sizes);
    CopyTree(board.c_root(), target / "c");
    CopyTree(board.d_root(), target / "d");
    // Done on the copy, after the builders have finished with the names they expect. Lookup finds
    // the renamed folders for the messages below.
    if (mixed_case) {
      MixCase(target / "c");
      MixCase(target / "d");
    }
    // The cast matches %jd, which takes an intmax_t whatever type the count has.
    std::printf(
        "pelorin-sample: %d users, %d voting questions, %d sub-boards with %jd messages "
        "(%d letters), %d file areas with %d files, %d text sections with %d texts\n",
        made.users, made.questions, made.sub_boards, static_cast<std::intmax_t>(made.messages),
        made.letters, made.file_areas, made.files, made.sections, made.texts);
    // Absolute paths keep the printed --drive options usable from another directory, such as the
    // VBBS folder the program is started in.
    const fs::path where = fs::absolute(target).lexically_normal();
    std::printf(
        "pelorin-sample: the WWIV board is in %s (D:\\WWIV), the VBBS starting folder %s "
        "(C:\\VBBS)\n",
        Lookup(where / "d", "WWIV").c_str(), Lookup(where / "c", "VBBS").c_str());
    std::printf("pelorin-sample: map the drives with --drive C:=%s --drive D:=%s\n",
                (where / "c").c_str(), (where / "d").c_str());
    // Taken from the sample's own configuration for the chosen version, so the printed password
    // follows what that configuration holds.
    std::printf("pelorin-sample: the WWIV directory is D:\\WWIV, the system password %s\n",
                std::string(SampleWwiv(sizes.version).config.system_password).c_str());
  } catch (const std::exception& e) {
    // Errors from building and from copying both arrive here. Whatever was already copied stays in
    // the target folder.
    std::fprintf(stderr, "pelorin-sample: cannot write the sample into %s: %s\n", target.c_str(),
                 e.what());
    return 1;
  }
  return 0;
}
