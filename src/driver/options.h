// The command line: what the sysop can say before the run instead of answering at the prompts.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "common/error.h"
#include "common/network.h"

namespace pelorin {

struct Options {
  std::map<char, std::filesystem::path> drives;  // letter -> absolute host folder
  std::optional<std::string> hub_phone;          // NNN-NNN-NNNN; none: the default
  std::optional<std::string> dos_runner;         // "dosbox", "none" or a program found
  int dos_timeout = 60;
  bool check = false;
  bool verify = false;                       // the installation read back against the WWIV board
  bool tour = false;                         // what the installation holds
  std::optional<std::string> report;         // host path
  std::optional<std::string> wwiv_dir;       // DOS form, such as D:\WWIV
  Network network = Network::kNone;          // kNone: asked (or WWIVnet for --check)
  std::optional<std::string> password_file;  // host path, or "-" for standard input's first line
  bool overwrite = false;                    // an earlier installation is written over unasked
};

// Reads argv. --help and --version print and exit 0; what cannot be taken is a usage error.
Options ParseCommandLine(int argc, char** argv);

// A usage error: ends the run with exit status 2 (a BadUsage, which main catches wherever it is
// thrown and says on stderr in UsageLines).
[[noreturn]] void UsageError(const std::string& what);
// "pelorin: WHAT" and the line that points to --help.
std::string UsageLines(const BadUsage& usage);

// The texts of --help and --version.
extern const char* const kUsageText;
extern const char* const kVersionText;

}  // namespace pelorin
