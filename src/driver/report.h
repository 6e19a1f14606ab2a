// --report FILE: every problem and note of a check or a conversion, for scripts and for later.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/problems.h"
#include "common/result.h"
#include "dos/machine.h"

namespace pelorin {

// Why the report cannot be written: the file is no regular file or new name (a folder, a FIFO,
// a device), a link to nothing, or the host refused it (an errno value).
struct ReportError {
  enum class Kind : std::uint8_t { kNotRegular, kDanglingLink, kHost };
  Kind kind = Kind::kHost;
  int error = 0;  // for kHost
  std::string text() const;
};

// A header saying what run wrote it, then one line a problem or note: its kind ("problem" or
// "note"), the file's DOS path, the record (empty for the file as a whole), the area it belongs to
// (empty when none) and the text, separated by tabs, in UTF-8. Lines are written as they come,
// once the header is written, so a run that ends early leaves those it met.
class ProblemReport {
 public:
  ProblemReport() = default;
  ProblemReport(const ProblemReport&) = delete;
  ProblemReport& operator=(const ProblemReport&) = delete;
  ~ProblemReport();

  // Takes the host file to write: a regular file (opened, close-on-exec, not emptied yet) or a
  // new name in a folder that can take it (made when the first line is written); why not for
  // anything else.
  Result<void, ReportError> Open(const std::string& host_path);
  // Why the file may not be the report: it lies in the WWIV tree `wwiv_dir` (when known, by
  // identity, however it is named), or it is a file the conversion writes in the installation
  // folder `vbbs_dir` (DOS paths). Nothing is written until the WWIV folder is known and the
  // file passed this; once refused, nothing is written at all.
  std::optional<std::string> Refusal(dos::Machine& machine, const std::string& wwiv_dir,
                                     const std::string& vbbs_dir);
  // Called with the file's identity once it is made (or emptied), so no step may touch it.
  void WhenMade(std::function<void(const dos::FileIdentity&)> made) { made_ = std::move(made); }
  // The folders of the run (DOS paths): the header is written once the WWIV folder is known, with
  // what came before it after it. Until then lines are held.
  void Folders(const std::string& wwiv_dir, const std::string& vbbs_dir);
  void Add(const Problem& problem);
  // Writes the header if it is not written yet (the WWIV folder was never given), and closes.
  // Fails with the host's error when a line could not be written.
  Result<void, ReportError> Close();

  // The header's lines, each with its line end, for a run started at `when`.
  static std::string Header(const std::string& wwiv_dir, const std::string& vbbs_dir,
                            std::time_t when);
  // The line for one problem or note, without its line end.
  static std::string Line(const Problem& problem);

 private:
  void Write(const std::string& text);
  void StartLines();
  void Make();  // makes or empties the file

  std::string path_;  // empty when there is no report
  int fd_ = -1;       // an existing file, opened, until it is emptied
  bool checked_ = false;
  bool refused_ = false;
  std::function<void(const dos::FileIdentity&)> made_;
  std::FILE* out_ = nullptr;
  int error_ = 0;
  std::time_t started_ = 0;
  std::string wwiv_dir_;
  std::string vbbs_dir_;
  bool header_written_ = false;
  std::vector<std::string> held_;  // lines that came before the header could be written
};

}  // namespace pelorin
