// What every fuzz target shares: the input cut into the files it stands for, a board built from
// the fixture builders around them, the checks that a run wrote nowhere but the VBBS folder and
// left the WWIV tree as it was, and the outcomes a run may end with.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/error.h"
#include "common/record.h"
#include "dos/host_disk.h"
#include "driver/driver.h"
#include "install/install.h"
#include "intake/intake.h"
#include "run/session.h"
#include "support/fixture.h"
#include "support/memory_disk.h"
#include "support/wwiv_config.h"
#include "support/wwiv_users.h"

namespace pelorin::fuzz {

namespace fs = std::filesystem;

// Parts of one input are joined by this mark, so one input can stand for several files.
inline constexpr std::string_view kPartMark = "\n=PART=\n";

inline std::vector<Bytes> Parts(const std::uint8_t* data, std::size_t size, std::size_t max_parts) {
  std::string_view in(reinterpret_cast<const char*>(data), size);
  std::vector<Bytes> parts;
  while (parts.size() + 1 < max_parts) {
    auto at = in.find(kPartMark);
    if (at == std::string_view::npos) break;
    parts.emplace_back(in.substr(0, at));
    in.remove_prefix(at + kPartMark.size());
  }
  parts.emplace_back(in);
  return parts;
}

inline Bytes JoinParts(const std::vector<Bytes>& parts) {
  Bytes out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += kPartMark;
    out += parts[i];
  }
  return out;
}

// A finding: says what, and stops the fuzzer here with the input saved.
[[noreturn]] inline void Fail(const std::string& what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
  std::abort();
}

// Everything in the board's temporary tree outside the VBBS folder, and the WWIV tree: a run
// must leave both as they were.
class Untouched {
 public:
  explicit Untouched(const test::Board& board)
      : root_(board.c_root().parent_path()), before_(Outside()) {}

  void Check() const {
    auto after = Outside();
    if (after == before_) return;
    for (const auto& [name, bytes] : after) {
      auto it = before_.find(name);
      if (it == before_.end()) Fail("a run made " + name + " outside the VBBS folder");
      if (it->second != bytes) Fail("a run changed " + name + " outside the VBBS folder");
    }
    for (const auto& [name, bytes] : before_) {
      if (!after.count(name)) Fail("a run removed " + name + " outside the VBBS folder");
    }
  }

 private:
  std::map<std::string, Bytes> Outside() const {
    auto all = test::Snapshot(root_);
    std::map<std::string, Bytes> out;
    for (auto& [name, bytes] : all) {
      if (name == "c/VBBS" || name.rfind("c/VBBS/", 0) == 0) continue;
      out.emplace(name, std::move(bytes));
    }
    return out;
  }

  fs::path root_;
  std::map<std::string, Bytes> before_;
};

// A step of a fuzz run: an intake step (building the board), or a later one named as the
// driver's step table names it, so it runs with the board and what earlier steps handed on.
struct Step {
  using Intake = void (*)(Session&, Board&);
  Step(Intake intake_step) : intake(intake_step) {}   // NOLINT: a list of both kinds
  Step(const char* table_name) : name(table_name) {}  // NOLINT: a list of both kinds
  Intake intake = nullptr;
  const char* name = nullptr;
};

// Runs steps as the driver would: what ends a run (RunEnded: the program's own failure, a stop on
// purpose or input that ends before an answer) is an outcome; anything else escapes and is a
// finding.
inline void RunSteps(Session& s, const std::vector<Step>& steps) {
  Board board;
  Handover handover;
  try {
    for (const Step& step : steps) {
      if (step.intake) {
        step.intake(s, board);
        continue;
      }
      const auto table = StepsAfterIntake();
      const auto found = std::find_if(table.begin(), table.end(), [&](const NamedStep& named) {
        return std::string_view(named.name) == step.name;
      });
      if (found == table.end()) {
        std::fprintf(stderr, "no step is named \"%s\"\n", step.name);
        std::abort();
      }
      found->run(s, board, handover);
    }
  } catch (const RunEnded&) {  // an outcome, as a run ends on it
  }
}

// The steps before any conversion: intake, and the tree the later steps write in.
inline void Prerequisites(Session& s, Board& board) {
  PrerequisiteChecks(s, board);
}
inline const std::vector<Step> kIntake = {Prerequisites, ReadWwivConfig, VerifySysop};
inline const std::vector<Step> kPrepared = {Prerequisites, ReadWwivConfig, VerifySysop,
                                            "the directory tree"};

inline std::vector<Step> Then(std::vector<Step> first, std::initializer_list<Step> more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

// The answers a sysop gives for whatever config.dat holds: the WWIV folder, a network letter
// (taken as a wrong password when no question comes) and the stored password: the text of the 21
// bytes at offset 21, up to its first NUL (offsets of the harness's own).
inline std::vector<std::string> AnswersFor(const Bytes& config_dat) {
  constexpr std::size_t kPasswordAt = 21, kPasswordWidth = 21;
  Bytes password =
      config_dat.size() > kPasswordAt ? config_dat.substr(kPasswordAt, kPasswordWidth) : Bytes();
  password = password.substr(0, password.find('\0'));
  return {"D:\\WWIV", "N", password};
}

// A board from the fixture builders: the defaults of WwivBoard, and two users (the first with a
// vote) in user.lst with one question in voting.dat, so every step has something to do. It is
// built once per process on the host's disk, then kept on a disk in memory, set back to that
// state before each input: the fixture builders and the runs of the input work there only.
class FuzzBoard {
 public:
  // `more`, when given, adds to the board before its state is kept (once per process).
  static FuzzBoard& Get(void (*more)(const test::Board&) = nullptr) {
    static FuzzBoard board(more);
    board.Reset();
    return board;
  }

  const test::Board& board() const { return board_; }
  const fs::path& wwiv() const { return wwiv_; }
  fs::path data() const { return board_.data(); }
  fs::path msgs() const { return board_.msgs(); }
  dos::MemoryDisk& disk() { return disk_; }

  // Once the fuzz input is written: a session on the board, answering as the sysop would.
  test::StepRig& Rig() {
    rig_ = std::make_unique<test::StepRig>(
        board_, AnswersFor(test::ReadFile(board_.wwiv() / "CONFIG.DAT")), fs::path(), disk_);
    return *rig_;
  }
  // The whole conversion, in memory.
  test::RunResult Run() {
    return board_.Run(AnswersFor(test::ReadFile(board_.wwiv() / "CONFIG.DAT")), {}, disk_);
  }

 private:
  explicit FuzzBoard(void (*more)(const test::Board&)) : wwiv_(board_.wwiv()) {
    test::WriteBoard(board_, {});
    test::WwivUser sysop;
    sysop.votes = {{1, 2}};
    test::WwivUser guest;
    guest.name = "GUEST";
    test::WriteFile(board_.data() / "USER.LST", test::UserList({sysop, guest}));
    test::WriteFile(board_.data() / "VOTING.DAT",
                    test::VotingFile({{"Best editor?", {"vi", "emacs", "edlin"}, {}}}));
    if (more) more(board_);
    disk_.Load(board_.c_root().parent_path());
    saved_ = disk_.Save();
    writes_ = std::make_unique<test::WritesTo>(disk_);
  }

  void Reset() {
    rig_.reset();
    disk_.Restore(saved_);
  }

  test::Board board_;
  fs::path wwiv_;
  dos::MemoryDisk disk_;
  std::shared_ptr<const dos::MemoryDisk::State> saved_;
  std::unique_ptr<test::WritesTo> writes_;
  std::unique_ptr<test::StepRig> rig_;
};

// Seeds: when PELORIN_WRITE_SEEDS names a folder, a target writes its seed inputs there (made
// from the fixture builders) and exits, so the corpus in the repo can be made again.
inline void WriteSeedsIfAsked(const std::vector<std::pair<std::string, Bytes>>& seeds) {
  const char* dir = std::getenv("PELORIN_WRITE_SEEDS");
  if (!dir || !*dir) return;
  fs::create_directories(dir);
  for (const auto& [name, bytes] : seeds) test::WriteFile(fs::path(dir) / name, bytes);
  std::exit(0);
}

}  // namespace pelorin::fuzz
