// pelorin --verify: the new board read back against the old one, item by item; and
// pelorin --tour, the read-back of the VBBS installation alone.
//
// The WWIV side is what the conversion itself makes of the board: its steps run again, reading
// WWIV through the converter's own readers, on a disk that writes nothing and hands every record
// the conversion would write to the read-back instead. The VBBS side is read with the tables of
// vbbs_files.h. Both sides stream: one record, one text, one file at a time.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "common/error.h"
#include "common/network.h"
#include "common/problems.h"
#include "dos/machine.h"
#include "run/board.h"
#include "run/session.h"

namespace pelorin::verify {

namespace exit_code {
inline constexpr int kAllMatch = 0;
inline constexpr int kDifferences = 1;
inline constexpr int kUnreadable = 3;  // a board (either) cannot be read
}  // namespace exit_code

// Why the WWIV board cannot be read back: said on stderr, and the verify ends with exit 3.
struct Unreadable {
  enum class Reason : std::uint8_t {
    kNoSuchFolder,             // `folder`, the WWIV directory as taken, is no folder
    kNoWwivDirectory,          // `folder`, the WWIV directory, holds no CONFIG.DAT
    kInstallationIsWwivData,   // `folder`, the installation, is the WWIV data directory
    kConfigurationUnreadable,  // the WWIV configuration cannot be read: `failure` says why
  };
  Reason reason;
  std::string folder;
  std::optional<DosError> failure;  // kConfigurationUnreadable only
};

// The line for stderr (after "pelorin: ") that says why.
std::string UnreadableText(const Unreadable& why);

// The conversion done again on the session: the intake (asking no password), which builds the
// board in the second argument, and the steps that carry the data over. It says why the WWIV
// board cannot be read, or nothing.
using Replay = std::function<std::optional<Unreadable>(Session&, Board&)>;

struct Options {
  std::function<void(const Problem&)> report;  // --report: every difference, as it is found
  bool progress = false;                       // a progress line on `out` (a terminal)
};

// Verifies the installation in the folder `cwd` (on one of `drives`) against the WWIV board the
// replay reads. Writes the result on `out`; returns 0 all match, 1 differences, 3 unreadable.
int Verify(const std::map<char, std::filesystem::path>& drives, const std::filesystem::path& cwd,
           const Options& options, const Replay& replay, std::FILE* out);

// What the installation in the machine's current directory holds: users, questions, every
// database with its messages or files, the text sections. 0, or 3 when it is no installation.
int Tour(const dos::Machine& machine, std::FILE* out);

}  // namespace pelorin::verify
