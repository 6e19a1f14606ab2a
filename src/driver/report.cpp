/*
 * Writes problems as tab-separated lines to a host file, from Open through Add to Close; the first
 * write error is kept, silences later lines and is told by Close.
 */
#include "driver/report.h"

#include <cerrno>
#include <cstring>

#include "common/utf8.h"

namespace pelorin {

ProblemReport::~ProblemReport() {
  if (out_) std::fclose(out_);
}

bool ProblemReport::Open(const std::string& host_path, std::string& why) {
  out_ = std::fopen(host_path.c_str(), "w");
  if (!out_) why = std::strerror(errno);
  return out_ != nullptr;
}

std::string ProblemReport::Line(const Problem& problem) {
  // Record 0 leaves the middle field empty but keeps both tabs.
  return ReportText(problem.file) + "\t" +
         (problem.record > 0 ? std::to_string(problem.record) : "") + "\t" +
         ReportText(problem.text);
}

void ProblemReport::Add(const Problem& problem) {
  if (!out_ || error_) return;
  const std::string line = Line(problem) + "\n";
  if (std::fwrite(line.data(), 1, line.size(), out_) != line.size()) error_ = errno;
}

bool ProblemReport::Close(std::string& why) {
  if (!out_) return true;
  // fclose flushes, so a full disk may show only here.
  if (std::fclose(out_) != 0 && !error_) error_ = errno;
  out_ = nullptr;
  if (error_) why = std::strerror(error_);
  return error_ == 0;
}

}  // namespace pelorin
