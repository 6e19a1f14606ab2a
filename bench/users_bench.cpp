// The user file and voting conversion on a board of 10,000 users and 20 questions.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "support/fixture.h"
#include "support/wwiv_users.h"
#include "users/users.h"

namespace pelorin::test {
namespace {

// Times users, votes and both in sequence on a generated board. Each benchmark writes its files
// once before the loop, so the timed part is the session setup, Prepare and the conversions.
// Prepare has to run in every iteration, because each one makes a new rig whose board fields must
// be filled in.
constexpr int kUsers = 10000;
constexpr int kQuestions = 20;

struct UsersBoard {
  UsersBoard() {
    fs::create_directories(board.vbbs() / "DATA");
    WriteFile(board.data() / "USER.LST", UserList(SampleUsers(kUsers, kQuestions)));
    WriteFile(board.data() / "VOTING.DAT", VotingFile(SampleQuestions(kQuestions)));
    std::map<int, int> limits;
    // Level n gets the limit n * 50, from 0 up to 12,750 for level 255.
    for (int level = 0; level < 256; ++level) limits[level] = level * 50;
    config = UserConfig(limits, 700);
  }

  void Prepare(StepRig& rig) const {
    rig.g.VbbsDir = "C:\\VBBS";
    rig.g.WwivDir = "D:\\WWIV";
    rig.g.DataDir = "D:\\WWIV\\DATA";
    rig.g.network = Network::kWwivnet;
    rig.g.WwivConfig = config;
  }

  Board board;
  Bytes config;
};

void BM_ConvertUsers(benchmark::State& state) {
  UsersBoard b;
  for (auto _ : state) {
    StepRig rig(b.board);
    b.Prepare(rig);
    benchmark::DoNotOptimize(ConvertUsers(rig.session, rig.g).count);
  }
  state.SetItemsProcessed(state.iterations() * kUsers);
}
BENCHMARK(BM_ConvertUsers)->Unit(benchmark::kMillisecond);

void BM_ConvertVoting(benchmark::State& state) {
  UsersBoard b;
  for (auto _ : state) {
    StepRig rig(b.board);
    b.Prepare(rig);
    // Takes the place of a ConvertUsers result, as that step isn't run here; 700 is the same
    // figure UserConfig was given.
    ConvertVoting(rig.session, rig.g, {.count = kUsers, .record_length = 700});
  }
  state.SetItemsProcessed(state.iterations() * kUsers * kQuestions);
}
BENCHMARK(BM_ConvertVoting)->Unit(benchmark::kMillisecond);

void BM_ConvertUsersAndVoting(benchmark::State& state) {
  UsersBoard b;
  for (auto _ : state) {
    StepRig rig(b.board);
    b.Prepare(rig);
    // Users go first, because the votes step takes its user count and record length from this
    // result.
    const UsersResult users = ConvertUsers(rig.session, rig.g);
    ConvertVoting(rig.session, rig.g, users);
  }
}
BENCHMARK(BM_ConvertUsersAndVoting)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelorin::test
