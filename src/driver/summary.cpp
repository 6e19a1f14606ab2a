#include "driver/summary.h"

#include <set>
#include <vector>

namespace pelorin {
namespace {

// The counters the steps keep, in the order a sysop reads them.
const std::vector<std::string> kConverted = {
    "users",         "voting questions",  "sub-boards",        "messages",
    "letters",       "file areas",        "files listed",      "files copied",
    "text sections", "text files listed", "text files copied",
};

bool IsSkip(const std::string& key) {
  return key.rfind("skipped", 0) == 0 || key.find("not found") != std::string::npos ||
         key.find("not copied") != std::string::npos || key.find("merged") != std::string::npos;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out;
}

}  // namespace

std::string ClosingSummary(const Session& s) {
  std::vector<std::string> converted, skipped;
  std::set<std::string> shown;
  for (const auto& key : kConverted) {
    auto it = s.counts.find(key);
    converted.push_back(std::to_string(it == s.counts.end() ? 0 : it->second) + " " + key);
    shown.insert(key);
  }
  for (const auto& [key, n] : s.counts) {
    if (shown.count(key)) continue;
    (IsSkip(key) ? skipped : converted).push_back(std::to_string(n) + " " + key);
  }
  std::string out = "pelorin: converted: " + Join(converted) + "\n";
  if (!skipped.empty()) {
    out += "pelorin: skipped: " + Join(skipped) + " (the warnings above say which)\n";
  }
  if (!s.warnings.empty()) {
    out += "pelorin: " + std::to_string(s.warnings.size()) + " warning" +
           (s.warnings.size() == 1 ? "" : "s") + " in all\n";
  }
  for (const auto& note : s.dos.notes()) out += "pelorin: note: " + note + "\n";
  return out;
}

}  // namespace pelorin
