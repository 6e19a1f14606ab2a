// Test support: a WWIV board and a VBBS target in temporary folders mapped as DOS drives, and
// ways to run the conversion on them (in process, or the built program). Shared by the tests, the
// demo's sample tool and the benchmarks.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/codec.h"
#include "common/console.h"
#include "dos/host_disk.h"
#include "dos/machine.h"
#include "driver/progress_view.h"
#include "run/board.h"
#include "run/session.h"
#include "support/memory_disk.h"

namespace pelorin::test {

namespace fs = std::filesystem;

// A fresh temporary folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// While one of these lives, the file helpers below (and so every fixture builder) work on a disk
// in memory instead of the host's: the fuzz targets build their boards there.
class WritesTo {
 public:
  explicit WritesTo(dos::MemoryDisk& disk);
  ~WritesTo();
  WritesTo(const WritesTo&) = delete;
  WritesTo& operator=(const WritesTo&) = delete;

 private:
  dos::MemoryDisk* before_;
};

bool WritingToMemory();
void WriteFile(const fs::path& host, std::string_view bytes);  // makes parent folders
void AppendFile(const fs::path& host, std::string_view bytes);
Bytes ReadFile(const fs::path& host);  // empty when missing
bool Exists(const fs::path& host);
void MakeFolders(const fs::path& host);
void RemoveFile(const fs::path& host);  // nothing when missing
// Every file under root with its bytes, for "the tree is unchanged" checks.
std::map<std::string, Bytes> Snapshot(const fs::path& root);

// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);
// A file cut into records of `size` bytes (the last one may be short).
std::vector<Bytes> Records(const fs::path& host, std::size_t size);
// Whether one of the warnings holds `part`.
bool AnyHolds(const std::vector<std::string>& warnings, std::string_view part);
// The lines of the notes a session kept ("FILE: record N: text"), in order.
std::vector<std::string> NoteLines(const Session& s);
// The warnings that hold `part`, in order.
std::vector<std::string> Holding(const std::vector<std::string>& warnings, std::string_view part);

// A zip archive built in memory: member name to bytes (stored or deflated).
void WriteZip(const fs::path& host, const std::vector<std::pair<std::string, Bytes>>& members);

struct RunResult {
  int exit_code = -1;
  std::unique_ptr<MemoryScreen> screen;  // in-process runs
  std::string out;                       // stdout of a process run
  std::string err;                       // stderr (warnings, notes)
  std::vector<std::string> warnings;
};

// Two drives in one temporary folder: C: (the VBBS side) and D: (the WWIV side). By default the
// VBBS directory is C:\VBBS (holding PKUNZIP.EXE, DSZ.COM, VBBS531.ZIP, VWW4-531.ZIP) and the
// WWIV directory is D:\WWIV with DATA, MSGS and GFILES folders.
class Board {
 public:
  Board();

  fs::path c_root() const { return temp_.path() / "c"; }
  fs::path d_root() const { return temp_.path() / "d"; }
  fs::path vbbs() const { return c_root() / "VBBS"; }
  fs::path wwiv() const { return d_root() / "WWIV"; }
  fs::path data() const { return wwiv() / "DATA"; }
  fs::path msgs() const { return wwiv() / "MSGS"; }
  fs::path gfiles() const { return wwiv() / "GFILES"; }

  std::map<char, fs::path> drives() const { return {{'C', c_root()}, {'D', d_root()}}; }

  // Runs the whole conversion in this process with the answers given, from host_cwd (default:
  // the VBBS folder), on an in-memory screen.
  RunResult Run(const std::vector<std::string>& answers, fs::path host_cwd = {},
                dos::HostDisk& disk = dos::RealDisk()) const;
  // Runs one step function alone on a session set up by `prepare`.
  // Runs the built program with --drive options for C: and D:, answers on stdin.
  RunResult RunProgram(const std::vector<std::string>& answers,
                       const std::vector<std::string>& extra_args = {},
                       fs::path host_cwd = {}) const;

 private:
  TempDir temp_;
};

// A session on a board for running single steps: machine, memory screen, scripted answers.
struct StepRig {
  explicit StepRig(const Board& board, std::vector<std::string> answers = {},
                   fs::path host_cwd = {}, dos::HostDisk& disk = dos::RealDisk());
  dos::Machine machine;
  MemoryScreen screen;
  ScriptedAnswers answers;
  Console console;
  ConsoleProgress progress;
  Session session;
  // The board the steps are handed, as the intake (or the test) leaves it.
  pelorin::Board g;
  std::vector<std::string> warnings;
};

// A session with no board: one empty drive C:, a memory screen, no answers, no warning sink.
struct LoneSession {
  LoneSession();
  TempDir dir;
  dos::Machine machine;
  MemoryScreen screen;
  ScriptedAnswers answers;
  Console console;
  ConsoleProgress progress;
  Session session;
};

}  // namespace pelorin::test
