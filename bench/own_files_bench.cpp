// Messages stored one file each: WWIV names the files in plain hexadecimal, so the name looked up
// first is missing for every message; it is found missing in the folder's index, not by an open.
// The time per message must not grow with the number of files in the folder (2,000 against
// 8,000).
#include <benchmark/benchmark.h>

#include "support/fixture.h"
#include "support/wwiv_config.h"
#include "support/wwiv_messages.h"
#include "support/wwiv_whole.h"

namespace pelorin::test {
namespace {

void BM_OneFileMessages(benchmark::State& state) {
  const int messages = static_cast<int>(state.range(0));
  Board board;
  WriteWholeBoard(board);
  std::vector<IndexEntry> entries;
  for (int i = 1; i <= messages; ++i) {
    entries.push_back({"Title", 0, 0, 0, 0, 0x100 + i});
    WriteFile(board.msgs() / WwivName(0x100 + i), MessageText("SAM #1", "Mon", "Body.\r\n"));
  }
  WriteSubIndex(board.data(), "GENERAL", entries);
  for (auto _ : state) {
    const RunResult run = board.Run(Answers(WwivBoard{}));
    if (run.exit_code != 0) state.SkipWithError("the conversion failed");
  }
  state.SetItemsProcessed(state.iterations() * messages);
}
BENCHMARK(BM_OneFileMessages)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pelorin::test
