// Runs a DOS program of the distribution ("vcom start") inside DOSBox, headless: no window, no
// sound device, no user configuration. Every mapped drive is mounted at its own letter.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "common/result.h"
#include "dos/machine.h"

namespace pelorin::dos {

struct DosboxSettings {
  std::map<char, fs::path> drives;               // as mapped for the run: letter to host folder
  std::chrono::milliseconds limit{60'000};       // DOSBox is ended when the program runs longer
  std::string command = "dosbox";                // looked up on the PATH
  fs::path temp_parent;                          // where the scratch folder goes; empty: system's
  std::function<void(const std::string&)> warn;  // what went wrong, as it happens
  std::function<void(const std::string&)> ran;   // a line for the closing summary
};

// The runner: a fresh scratch folder with DOSBox's configuration, the mount links and the
// program's output; removed afterwards. A program that could not be run to its end is a
// ProgramFailure whose note says what to run by hand.
DosProgramRunner MakeDosboxRunner(DosboxSettings settings);

// A drive the board's DOSBox configuration cannot mount: Z: (DOSBox's own), or one whose host
// folder has characters a mount line cannot hold.
struct UnmountableDrive {
  enum class Kind : std::uint8_t { kDosboxOwn, kUnwritableFolder };
  Kind kind;
  char letter;         // upper case
  std::string folder;  // the host folder, absolute
  std::string text() const;
};

// The DOSBox configuration that starts the converted board (dosbox -conf FILE): every mapped
// drive mounted at its letter, `dos_directory` made current, "BBS 1" run; or the first drive
// that cannot be mounted.
Result<std::string, UnmountableDrive> BoardConfig(const std::map<char, fs::path>& drives,
                                                  const std::string& dos_directory);

// Whether a program of that name is on the PATH.
bool OnPath(const std::string& command);

}  // namespace pelorin::dos
