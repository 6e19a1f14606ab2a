// File areas: one area of 20,000 files with 20,000 extended descriptions must convert in about
// the time of twenty areas of 1,000 (the .EXT file is read once per area, the duplicate test is a
// hash look-up), files copied included.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

#include "files/files.h"
#include "support/fixture.h"
#include "support/wwiv_files.h"

namespace pelorin::test {
namespace {

constexpr int kTotalFiles = 20000;

// A board whose files are spread over `areas` areas, each file with one .EXT block and a small
// file in the area's folder.
std::unique_ptr<Board> MakeBoard(int areas) {
  auto board = std::make_unique<Board>();
  fs::create_directories(board->vbbs() / "DATABASE");
  std::vector<WwivFileArea> list;
  const int per_area = kTotalFiles / areas;
  for (int a = 0; a < areas; ++a) {
    WwivFileArea area;
    const std::string stem = "AREA" + std::to_string(a);
    area.directory = {
        .name = "Area " + std::to_string(a), .file_name = stem, .path = "FILES\\" + stem};
    for (int i = 0; i < per_area; ++i) {
      const std::string name = "F" + std::to_string(i) + ".ZIP";
      WwivListedFile f;
      f.name = WwivFileName(name);
      f.description = "File number " + std::to_string(i);
      f.size = 64;
      area.files.push_back(f);
      area.ext.push_back({.name = f.name, .text = "Extended description of " + name + "\r\n"});
      area.folder[name] = Bytes(64, 'z');
    }
    // Blocks in reverse order, so the scan cannot just follow the listing.
    std::reverse(area.ext.begin(), area.ext.end());
    list.push_back(std::move(area));
  }
  WriteFileAreas(*board, list);
  return board;
}

void ConvertAreas(benchmark::State& state) {
  const std::unique_ptr<Board> board = MakeBoard(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    StepRig rig(*board);
    pelorin::Board& g = rig.g;
    g.VbbsDir = "C:\\VBBS";
    g.WwivDir = "D:\\WWIV";
    g.DataDir = "D:\\WWIV\\DATA";
    g.network = Network::kWwivnet;
    DatabaseList databases;
    AreaNames names;
    ConvertFileAreas(rig.session, g, databases, names);
  }
  state.SetItemsProcessed(state.iterations() * kTotalFiles);
}

BENCHMARK(ConvertAreas)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace pelorin::test
