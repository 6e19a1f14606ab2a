// The problems a run meets, each about one file or folder: the warnings of a conversion and the
// findings of a check are the same lines.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace pelorin {

struct Problem {
  std::string file;  // DOS path of the file or folder it is about
  // The record of that file it is about, as the board numbers them (user k is record k of
  // USER.LST); 0: the file as a whole.
  std::int64_t record = 0;
  std::string text;  // what is wrong, and what Pelorin does about it

  // "D:\WWIV\DATA\SUBS.DAT: record 6: cut short ...", the line shown for it everywhere.
  std::string Line() const;
};

// Every problem of a run is counted; only the first ones are kept, so that a board with a flood
// of broken records is converted in flat memory.
class ProblemLog {
 public:
  static constexpr std::size_t kKept = 500;

  // Counts the problem and keeps it while there is room; returns whether it was kept.
  bool Add(Problem problem);
  // A problem counted and not kept (one of a flood of the same kind in one file).
  void AddUnkept(const std::string& file);

  std::int64_t total() const { return total_; }
  const std::vector<Problem>& kept() const { return kept_; }

  // The kept problems' lines grouped by file, the files in the order their first problem came;
  // after a file's lines one saying how many more of its problems were not kept, and at the end
  // one for those of files not shown at all, saying where they are (`unkept_where`).
  std::vector<std::string> GroupedLines(const std::string& unkept_where = "not shown") const;

 private:
  std::int64_t total_ = 0;
  std::vector<Problem> kept_;
  std::unordered_map<std::string, std::int64_t> unkept_by_file_;  // files with kept problems only
  std::int64_t unkept_elsewhere_ = 0;
};

}  // namespace pelorin
