// Runs a DOS program of the distribution ("vcom start") inside DOSBox, headless: no window, no
// sound device, no user configuration. Every mapped drive is mounted at its own letter.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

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
// program's output; removed afterwards. Returns a note saying what to run by hand when the
// program could not be run to its end.
DosProgramRunner MakeDosboxRunner(DosboxSettings settings);

// The DOSBox configuration that starts the converted board (dosbox -conf FILE): every mapped
// drive mounted at its letter, `dos_directory` made current, "BBS 1" run. Nothing, with the
// reason in `why`, when a host folder cannot be written into a mount line.
std::optional<std::string> BoardConfig(const std::map<char, fs::path>& drives,
                                       const std::string& dos_directory, std::string& why);

// Whether a program of that name is on the PATH.
bool OnPath(const std::string& command);

}  // namespace pelorin::dos
