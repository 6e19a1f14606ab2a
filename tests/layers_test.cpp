// The folders of src/ are floors and includes point down only: driver, verify, the steps, run,
// the file formats (formats/wwiv, formats/vbbs), dos, common. A lower floor that includes a
// higher one is a fault this finds; so is a step including another step's folder, and verify
// including a step, since it reads the installation back apart from the steps that wrote it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kSteps = 4;

int Floor(const std::string& folder) {
  static const std::map<std::string, int> floors = {
      {"common", 0},       {"dos", 1},    {"formats", 2}, {"run", 3},      {"intake", 4},
      {"install", 4},      {"config", 4}, {"users", 4},   {"messages", 4}, {"files", 4},
      {"textsections", 4}, {"verify", 5}, {"driver", 6}};
  auto it = floors.find(folder);
  return it == floors.end() ? -1 : it->second;
}

TEST(Layers, IncludesPointDownOnly) {
  const fs::path src = fs::path(PELORIN_SOURCE_DIR) / "src";
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const fs::path file = fs::relative(entry.path(), src);
    const std::string folder = file.begin()->string();  // formats/wwiv/x.h is on formats' floor
    const int floor = Floor(folder);
    ASSERT_GE(floor, 0) << "a folder on no floor: " << folder;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("#include \"", 0) != 0) continue;
      const std::string target = line.substr(10, line.find('/', 10) - 10);
      EXPECT_LE(Floor(target), floor) << file.string() << " includes a higher floor: " << line;
      if (floor == kSteps && Floor(target) == kSteps) {
        EXPECT_EQ(target, folder) << file.string() << " includes another step: " << line;
      }
      if (folder == "verify") {
        EXPECT_NE(Floor(target), kSteps) << file.string() << " includes a step: " << line;
      }
    }
  }
}

}  // namespace
