// The problems a run meets, each about one file or folder: the warnings of a conversion and the
// findings of a check are the same lines.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace pelorin {

// What a line of the run is: a problem (something of the board is not carried over, or will not
// work) or a note (something the sysop should know of, where nothing is lost: a rename, a name cut
// to its field, deleted users kept empty, an earlier installation written over).
enum class Kind { kProblem, kNote };

struct Problem {
  Problem() = default;
  Problem(std::string at, std::int64_t number, std::string what, Kind of_kind = Kind::kProblem,
          std::string in_area = {})
      : file(std::move(at)),
        record(number),
        text(std::move(what)),
        kind(of_kind),
        area(std::move(in_area)) {}

  std::string file;  // DOS path of the file or folder it is about
  // The record of that file it is about, as the board numbers them (user k is record k of
  // USER.LST); 0: the file as a whole.
  std::int64_t record = 0;
  std::string text;  // what is wrong, and what Pelorin does about it
  Kind kind = Kind::kProblem;
  std::string area;  // the area it belongs to ("sub-board General"), when there is one

  // "D:\WWIV\DATA\SUBS.DAT: record 6: cut short ...", the line shown for it everywhere.
  std::string Line() const;
};

// Every problem of a run is counted; only the first ones are kept, so that a board with a flood
// of broken records is converted in flat memory.
class ProblemLog {
 public:
  static constexpr std::size_t kKept = 500;

  // `one` and `many` name what it holds in the lines that count those not kept.
  explicit ProblemLog(const char* one = "warning", const char* many = "warnings")
      : one_(one), many_(many) {}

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
  std::string More(std::int64_t n) const;
  const char* one_;
  const char* many_;
  std::int64_t total_ = 0;
  std::vector<Problem> kept_;
  std::unordered_map<std::string, std::int64_t> unkept_by_file_;  // files with kept problems only
  std::int64_t unkept_elsewhere_ = 0;
};

}  // namespace pelorin
