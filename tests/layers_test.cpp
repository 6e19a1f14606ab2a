// The folders of src/ are floors and includes point down only: driver, verify, the steps, run,
// dos, common. A lower floor that includes a higher one is a fault this finds; so is verify
// including a step, since it reads the installation back apart from the steps that wrote it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

int Floor(const std::string& folder) {
  static const std::map<std::string, int> floors = {
      {"common", 0},  {"dos", 1},          {"run", 2},    {"intake", 3},
      {"install", 3}, {"config", 3},       {"users", 3},  {"messages", 3},
      {"files", 3},   {"textsections", 3}, {"verify", 4}, {"driver", 5}};
  auto it = floors.find(folder);
  return it == floors.end() ? -1 : it->second;
}

TEST(Layers, IncludesPointDownOnly) {
  const fs::path src = fs::path(PELORIN_SOURCE_DIR) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string folder = entry.path().parent_path().filename().string();
    const int floor = Floor(folder);
    ASSERT_GE(floor, 0) << "a folder on no floor: " << folder;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("#include \"", 0) != 0) continue;
      const std::string target = line.substr(10, line.find('/', 10) - 10);
      EXPECT_LE(Floor(target), floor)
          << fs::relative(entry.path(), src).string() << " includes a higher floor: " << line;
      if (folder == "verify") {
        EXPECT_NE(Floor(target), 3)
            << fs::relative(entry.path(), src).string() << " includes a step: " << line;
      }
    }
  }
}

}  // namespace
