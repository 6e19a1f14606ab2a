/*
 * Counts a run's problems, keeps the first 500 and lays them out as lines grouped by file.
 */
#include "common/problems.h"

#include <fmt/format.h>

#include <map>

namespace pelorin {

std::string ProblemLog::More(std::int64_t n) const {
  return fmt::format("{} more {}", n, n == 1 ? one_ : many_);
}

std::string Problem::Line() const {
  if (record > 0) return fmt::format("{}: record {}: {}", file, record, text);
  return fmt::format("{}: {}", file, text);
}

bool ProblemLog::Add(Problem problem) {
  if (kept_.size() >= kKept) {
    AddUnkept(problem.file);
    return false;
  }
  ++total_;
  // This entry marks the file as one with kept problems; without it AddUnkept would count its
  // later ones under other files. It must come before the move empties the problem.
  unkept_by_file_.try_emplace(problem.file, 0);
  kept_.push_back(std::move(problem));
  return true;
}

void ProblemLog::AddUnkept(const std::string& file) {
  ++total_;
  auto it = unkept_by_file_.find(file);
  if (it != unkept_by_file_.end()) {
    ++it->second;
  } else {
    ++unkept_elsewhere_;
  }
}

std::vector<std::string> ProblemLog::GroupedLines(const std::string& unkept_where) const {
  std::vector<std::string> order;
  // The map sorts by name, so order remembers which file came first. The pointers hold because
  // kept_ does not change here.
  std::map<std::string, std::vector<const Problem*>> by_file;
  for (const Problem& p : kept_) {
    auto& lines = by_file[p.file];
    if (lines.empty()) order.push_back(p.file);
    lines.push_back(&p);
  }
  std::vector<std::string> out;
  for (const std::string& file : order) {
    for (const Problem* p : by_file[file]) out.push_back(p->Line());
    auto unkept = unkept_by_file_.find(file);
    if (unkept != unkept_by_file_.end() && unkept->second > 0) {
      out.push_back(fmt::format("{}: {} {}", file, More(unkept->second), unkept_where));
    }
  }
  // With 500 kept for A, two more for A and one for B give "A: 2 more warnings not shown", then "1
  // more warning about other files not shown".
  if (unkept_elsewhere_ > 0) {
    out.push_back(fmt::format("{} about other files {}", More(unkept_elsewhere_), unkept_where));
  }
  return out;
}

}  // namespace pelorin
