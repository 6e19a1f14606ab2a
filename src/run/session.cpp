#include "run/session.h"

#include <unistd.h>

#include <cstdio>

#include "common/console.h"
#include "common/cp437.h"
#include "dos/machine.h"
#include "run/progress.h"

namespace pelorin {

Progress& NoProgress() {
  static SilentProgress silent;
  return silent;
}

Session::Session(dos::Machine& machine, Console& console, Progress& shown)
    : dos(machine), con(console), progress(shown) {
  dos.SetWarningSink(
      [this](const std::string& file, const std::string& text) { Warn(file, text); });
}

void Session::Warn(const std::string& file, std::int64_t record, std::string_view text) {
  Problem problem{file, record, std::string(text), Kind::kProblem, area};
  if (report_sink) report_sink(problem);
  // Names read from WWIV may hold control bytes; the warning shows them escaped.
  problem.file = ShownText(problem.file, TextForm::kControlsEscaped);
  problem.text = ShownText(problem.text, TextForm::kControlsEscaped);
  std::string line = problem.Line();
  if (!problems.Add(std::move(problem))) return;
  if (warning_sink) {
    warning_sink(line);
  } else {
    std::fprintf(stderr, "pelorin: warning: %s\n", ShownText(line, FormFor(STDERR_FILENO)).c_str());
  }
}

void Session::WarnUnshown(const std::string& file, std::int64_t record, std::string_view text) {
  if (report_sink) report_sink(Problem{file, record, std::string(text), Kind::kProblem, area});
  problems.AddUnkept(file);
}

void Session::Note(const std::string& file, std::int64_t record, std::string_view text) {
  Problem note{file, record, std::string(text), Kind::kNote, area};
  if (report_sink) report_sink(note);
  note.file = ShownText(note.file, TextForm::kControlsEscaped);
  note.text = ShownText(note.text, TextForm::kControlsEscaped);
  notes.Add(std::move(note));
}

void Session::WarnNamed(const std::string& file, std::int64_t record, std::string_view text) {
  if (settings.name_missing_files) {
    Warn(file, record, text);
  } else if (report_sink) {
    report_sink(Problem{file, record, std::string(text), Kind::kProblem, area});
  }
}

}  // namespace pelorin
