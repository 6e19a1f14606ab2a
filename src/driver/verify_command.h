// pelorin --verify and pelorin --tour from the command line.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "common/network.h"
#include "common/problems.h"

namespace pelorin {

struct VerifyCommand {
  std::optional<std::string> wwiv_dir;         // DOS form; asked when not given
  Network network = Network::kNone;            // none: WWIVnet when the board has a node number
  std::function<void(const Problem&)> report;  // --report: every difference
  // Gets the WWIV and installation folders (DOS paths) once they are known, for --report.
  std::function<void(const std::string&, const std::string&)> folders;
};

// Verifies the installation in `cwd` against the WWIV board; prints on stdout. 0 all match, 1
// differences, 3 a board cannot be read.
int VerifyFromCommandLine(const std::map<char, std::filesystem::path>& drives,
                          const std::filesystem::path& cwd, const VerifyCommand& command);

// Shows what the installation in `cwd` holds. 0, or 3 when it is none.
int TourFromCommandLine(const std::map<char, std::filesystem::path>& drives,
                        const std::filesystem::path& cwd);

}  // namespace pelorin
