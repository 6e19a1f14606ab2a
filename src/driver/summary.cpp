#include "driver/summary.h"

#include <algorithm>
#include <map>
#include <set>

namespace pelorin {
namespace {

std::int64_t Get(const Session& s, const std::string& key) {
  auto it = s.counts.find(key);
  return it == s.counts.end() ? 0 : it->second;
}

std::string N(std::int64_t n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The counters the lines below speak of; any other counter is listed as it is.
const std::set<std::string> kKnown = {
    "users",        "voting questions", "sub-boards",        "messages",
    "letters",      "deleted letters",  "file areas",        "files listed",
    "files copied", "text sections",    "text files listed", "text files copied",
};

// A counter's name for a count of one: "1 listed file not found", not "1 listed files".
std::string CountOf(std::int64_t n, const std::string& key) {
  static const std::map<std::string, std::string> kSingular = {
      {"files", "file"},         {"areas", "area"},           {"sections", "section"},
      {"messages", "message"},   {"sub-boards", "sub-board"}, {"letters", "letter"},
      {"questions", "question"}, {"users", "user"},           {"texts", "text"},
  };
  std::string words = key;
  if (n == 1) {
    words.clear();
    std::size_t start = 0;
    while (start <= key.size()) {
      std::size_t end = std::min(key.find(' ', start), key.size());
      std::string word = key.substr(start, end - start);
      auto it = kSingular.find(word);
      words += (start ? " " : "") + (it == kSingular.end() ? word : it->second);
      start = end + 1;
    }
  }
  return std::to_string(n) + " " + words;
}

bool IsSkip(const std::string& key) {
  return key.rfind("skipped", 0) == 0 || key.find("not found") != std::string::npos ||
         key.find("not copied") != std::string::npos || key.find("merged") != std::string::npos;
}

}  // namespace

std::string ClosingSummary(const Session& s) {
  std::string out;
  out += "pelorin: converted " + N(Get(s, "users"), "user", "users") + " and " +
         N(Get(s, "voting questions"), "voting question", "voting questions") + "\n";
  // One thing a line, so that a line stays inside 80 columns with big counts.
  out += "pelorin: converted " + N(Get(s, "sub-boards"), "sub-board", "sub-boards") + " with " +
         N(Get(s, "messages"), "message", "messages") + "\n";
  out += "pelorin: converted " + N(Get(s, "letters"), "letter", "letters") + " of private mail\n";
  // Letters WWIV deleted itself are no loss: said apart from what was not carried over.
  if (std::int64_t deleted = Get(s, "deleted letters"); deleted > 0) {
    out += "pelorin: left out " + N(deleted, "letter", "letters") + " that WWIV had deleted\n";
  }
  out += "pelorin: converted " + N(Get(s, "file areas"), "file area", "file areas") + ": " +
         N(Get(s, "files listed"), "file", "files") + " listed, " +
         std::to_string(Get(s, "files copied")) + " copied\n";
  out += "pelorin: converted " + N(Get(s, "text sections"), "text section", "text sections") +
         ": " + N(Get(s, "text files listed"), "text", "texts") + " listed, " +
         std::to_string(Get(s, "text files copied")) + " copied\n";
  std::string skipped, other;
  bool warned = false, not_found = false;
  for (const auto& [key, n] : s.counts) {
    if (kKnown.count(key) || n == 0) continue;
    std::string& list = IsSkip(key) ? skipped : other;
    list += (list.empty() ? "" : ", ") + CountOf(n, key);
    // A conversion only counts the listed files it did not find; the check names each of them.
    bool missing_files = key.find("not found") != std::string::npos;
    not_found |= missing_files;
    warned |= IsSkip(key) && !missing_files;
  }
  if (!other.empty()) out += "pelorin: also " + other + "\n";
  if (!skipped.empty()) {
    std::string where = warned ? "see the warnings" : "";
    if (not_found) where += (warned ? "; " : "") + std::string("pelorin --check names each file");
    out += "pelorin: not carried over: " + skipped + " (" + where + ")\n";
  }
  if (!s.warnings.empty()) {
    out += "pelorin: " + N(static_cast<std::int64_t>(s.warnings.size()), "warning", "warnings") +
           " in all\n";
  }
  for (const auto& note : s.dos.notes()) out += "pelorin: note: " + note + "\n";
  return out;
}

}  // namespace pelorin
