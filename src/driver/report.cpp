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
  started_ = std::time(nullptr);
  return out_ != nullptr;
}

std::string ProblemReport::Header(const std::string& wwiv_dir, const std::string& vbbs_dir,
                                  std::time_t when) {
  char date[32] = "";
  std::tm utc{};
  if (gmtime_r(&when, &utc)) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return std::string("# pelorin " PELORIN_VERSION " report, ") + date + "\n" +
         "# WWIV folder: " + (wwiv_dir.empty() ? "(not given)" : ReportText(wwiv_dir)) + "\n" +
         "# installation folder: " + ReportText(vbbs_dir) + "\n" +
         "# kind\tfile\trecord\tarea\ttext\n";
}

std::string ProblemReport::Line(const Problem& problem) {
  return std::string(problem.kind == Kind::kNote ? "note" : "problem") + "\t" +
         ReportText(problem.file) + "\t" +
         (problem.record > 0 ? std::to_string(problem.record) : "") + "\t" +
         ReportText(problem.area) + "\t" + ReportText(problem.text);
}

void ProblemReport::Write(const std::string& text) {
  if (!out_ || error_) return;
  if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
    error_ = errno;
  }
}

void ProblemReport::StartLines() {
  if (header_written_) return;
  header_written_ = true;
  std::string text = Header(wwiv_dir_, vbbs_dir_, started_);
  for (const std::string& line : held_) text += line;
  held_.clear();
  Write(text);
}

void ProblemReport::Folders(const std::string& wwiv_dir, const std::string& vbbs_dir) {
  if (header_written_) return;
  wwiv_dir_ = wwiv_dir;
  vbbs_dir_ = vbbs_dir;
  if (!wwiv_dir_.empty()) StartLines();
}

void ProblemReport::Add(const Problem& problem) {
  if (!out_) return;
  const std::string line = Line(problem) + "\n";
  if (!header_written_) {
    held_.push_back(line);
    return;
  }
  Write(line);
}

bool ProblemReport::Close(std::string& why) {
  if (!out_) return true;
  StartLines();
  if (std::fclose(out_) != 0 && !error_) error_ = errno;
  out_ = nullptr;
  if (error_) why = std::strerror(error_);
  return error_ == 0;
}

}  // namespace pelorin
