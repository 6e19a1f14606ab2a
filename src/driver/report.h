// --report FILE: every problem of a check or a conversion, for scripts and for later.
#pragma once

#include <cstdio>
#include <string>

#include "common/problems.h"

namespace pelorin {

// One line a problem: the file's DOS path, the record (empty for the file as a whole) and the
// text, separated by tabs, in UTF-8. Lines are written as the problems come, so a run that ends
// early leaves those it met.
class ProblemReport {
 public:
  ProblemReport() = default;
  ProblemReport(const ProblemReport&) = delete;
  ProblemReport& operator=(const ProblemReport&) = delete;
  ~ProblemReport();

  // Creates or truncates the host file; false with the reason when it cannot.
  bool Open(const std::string& host_path, std::string& why);
  void Add(const Problem& problem);
  // False with the reason when a line could not be written.
  bool Close(std::string& why);

  // The line for one problem, without its line end.
  static std::string Line(const Problem& problem);

 private:
  std::FILE* out_ = nullptr;
  int error_ = 0;
};

}  // namespace pelorin
