// The message conversion on a generated board of more than 100,000 messages, against copying
// the same WWIV tree with `cp -r`, both in the same run on the same machine.
#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>

#include "messages/messages.h"
#include "support/command.h"
#include "support/fixture.h"
#include "support/wwiv_messages.h"

namespace pelorin::test {
namespace {

// Builds one message board, then in each iteration converts it in a fresh session and copies the
// same tree through the shell. Posts are converted before mail, and both steps are given the same
// area names. The two durations are summed by hand and divided by the iterations into counters,
// beside the benchmark's own timing.
constexpr int kSubs = 20;
// With 20 subs this asks for 100,000 posts; the 5,000 letters bring the board to 105,000 messages.
constexpr int kPerSub = 5000;
constexpr int kLetters = 5000;
constexpr int kBodyBytes = 1200;  // bodies of 600 to 1800 bytes

struct BenchBoard {
  BenchBoard() {
    made = GenerateMessageBoard(board.data(), board.msgs(), kSubs, kPerSub, kLetters, kBodyBytes);
  }
  Board board;
  GeneratedBoard made;
};

// Built on the first call and kept, so later calls reuse the same board.
BenchBoard& Shared() {
  static BenchBoard b;
  return b;
}

double CopyTreeSeconds(const Board& board) {
  fs::path target = board.c_root() / "COPY";
  // A target left behind would make cp put the tree inside it instead of creating it.
  fs::remove_all(target);
  std::string command = "cp -r '" + board.wwiv().string() + "' '" + target.string() + "'";
  auto start = std::chrono::steady_clock::now();
  int rc = RunShell(command).status;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  fs::remove_all(target);
  if (rc != 0) return -1;
  return seconds;
}

void BM_ConvertMessages(benchmark::State& state) {
  BenchBoard& b = Shared();
  double convert_seconds = 0;
  double copy_seconds = 0;
  for (auto _ : state) {
    StepRig rig(b.board);
    Session& s = rig.session;
    PrepareMessageRun(b.board, rig.g);
    auto start = std::chrono::steady_clock::now();
    DatabaseList databases;
    AreaNames names;
    ConvertMessageAreas(s, rig.g, databases, names);
    ConvertEmail(s, rig.g, names);
    // Closed before the clock is read, so work left until closing counts as conversion time.
    databases.Close();
    convert_seconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A run that lost messages could look faster than it is, so posts and letters together must
    // match the generated count.
    if (s.tallies[Tally::kMessages] + s.tallies[Tally::kLetters] != b.made.messages) {
      state.SkipWithError("not every message was converted");
      return;
    }
    state.PauseTiming();
    copy_seconds += CopyTreeSeconds(b.board);
    state.ResumeTiming();
  }
  auto n = static_cast<double>(state.iterations());
  state.counters["messages"] = static_cast<double>(b.made.messages);
  state.counters["messages/s"] = static_cast<double>(b.made.messages) * n / convert_seconds;
  state.counters["MB_text"] = static_cast<double>(b.made.text_bytes) / 1e6;
  state.counters["convert_s"] = convert_seconds / n;
  state.counters["cp_r_s"] = copy_seconds / n;
  state.counters["vs_cp_r"] = convert_seconds / copy_seconds;
}
BENCHMARK(BM_ConvertMessages)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
}  // namespace pelorin::test

BENCHMARK_MAIN();
