// A mail index of a million empty letters: each names a recipient and message file 0, which is
// not there. Each is skipped; the time per record must stay that of reading it, not of looking
// for the missing file again.
#include <benchmark/benchmark.h>

#include "messages/messages.h"
#include "support/fixture.h"
#include "support/wwiv_messages.h"

namespace pelorin::test {
namespace {

void BM_EmptyMailRecords(benchmark::State& state) {
  const auto records = static_cast<std::size_t>(state.range(0));
  Board board;
  fs::create_directories(board.msgs());
  const Bytes letter = IndexRecord({.title = {}, .recipient_user = 1, .storage_kind = 0});
  Bytes index;
  index.reserve(records * letter.size());
  for (std::size_t i = 0; i < records; ++i) index += letter;
  WriteFile(board.data() / "EMAIL.DAT", index);
  for (auto _ : state) {
    StepRig rig(board);
    Session& s = rig.session;
    PrepareMessageRun(board, rig.g);
    AreaNames names;
    ConvertEmail(s, rig.g, names);
    if (s.tallies[Tally::kSkippedMessages] != static_cast<std::int64_t>(records)) {
      state.SkipWithError("not every empty record was skipped");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records));
}
BENCHMARK(BM_EmptyMailRecords)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelorin::test
