// What the read-back finds: the differences (with the file and record on the VBBS side and what
// the WWIV side expected) and what VBBS added since the conversion.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/problems.h"
#include "common/record.h"

namespace pelorin::verify {

class Findings {
 public:
  static constexpr std::size_t kShown = 500;  // lines kept for the screen; the report gets all

  std::function<void(const Problem&)> report;

  // `area` names the area it belongs to ("sub-board General"), when there is one.
  void Difference(const std::string& file, std::int64_t record, const std::string& text,
                  const std::string& area = {});
  void Added(const std::string& line);

  std::int64_t differences() const { return differences_; }
  std::int64_t added() const { return added_; }
  const std::vector<std::string>& difference_lines() const { return difference_lines_; }
  const std::vector<std::string>& added_lines() const { return added_lines_; }

 private:
  std::int64_t differences_ = 0;
  std::int64_t added_ = 0;
  std::vector<std::string> difference_lines_;
  std::vector<std::string> added_lines_;
};

// "expected "A", found "B"": a field's two sides, quoted as the board holds them.
std::string ExpectedFound(const std::string& field, const std::string& expected,
                          const std::string& found);

// A field of a VBBS record, by the name a difference gives it.
struct FieldName {
  const char* name;
  Field field;
};

// The fields that differ between two records, in the order given, each as ExpectedFound says
// it: texts as they read (Trimmed), numbers in decimal.
std::vector<std::string> Differ(std::string_view expected, std::string_view actual,
                                std::initializer_list<FieldName> fields);

}  // namespace pelorin::verify
