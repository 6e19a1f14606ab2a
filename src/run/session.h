// The shared globals of a run, and the services every step uses. Steps take a Session, so a test
// can run one step alone.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/network.h"
#include "common/problems.h"
#include "common/tallies.h"

namespace pelorin {

// Held by reference: a source that uses one includes its header (dos/machine.h,
// common/console.h, run/progress.h).
namespace dos {
class Machine;
}  // namespace dos
class Console;
class Progress;

// Settings of the run that are not the sysop's answers.
struct Settings {
  std::string hub_phone = "800-555-1212";  // --hub-phone, NNN-NNN-NNNN
  // The pre-flight check names every listed file that is missing; a conversion counts them.
  bool name_missing_files = false;
};

// Answers given on the command line (--wwiv, --network, --password-file): their questions are
// not asked, the screen shows the answer as if typed (the password not), and an answer refused
// ends the run, since no second one can come from there.
struct GivenAnswers {
  std::optional<std::string> wwiv_dir;
  Network network = Network::kNone;
  std::optional<std::string> password;
  std::string password_from;  // where the password came from, for the refusal: "FILE", "stdin"
};

// The progress of a session nobody watches.
Progress& NoProgress();

struct Session {
  // The platform layer's warnings become the session's.
  Session(dos::Machine& machine, Console& console, Progress& shown = NoProgress());
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() = default;

  Settings settings;
  GivenAnswers given;
  dos::Machine& dos;
  Console& con;
  Progress& progress;  // what the steps are doing, for whoever shows it

  // A problem for the sysop about the file or folder at the DOS path `file` (and one of its
  // records, where there is one): the text says what is wrong and what Pelorin does. Counted
  // and kept for the closing report and the check, and shown through the warning sink
  // ("pelorin: warning: ..." on stderr by default) while it is kept; every one goes to the
  // report sink.
  void Warn(const std::string& file, std::string_view text) { Warn(file, 0, text); }
  void Warn(const std::string& file, std::int64_t record, std::string_view text);
  // One more of a flood of problems of one kind in `file`: counted and reported, not shown.
  void WarnUnshown(const std::string& file, std::int64_t record, std::string_view text);
  // A note for the sysop where nothing is lost (a rename, a name cut to its field): kept apart
  // from the problems for the closing report and the check, not shown as it comes; every one goes
  // to the report sink.
  void Note(const std::string& file, std::int64_t record, std::string_view text);
  // One of the problems the check names each of and a conversion only counts (a listed file that
  // is not in its folder): a warning in the check, the report's line in a conversion.
  void WarnNamed(const std::string& file, std::int64_t record, std::string_view text);
  // Whether such problems are looked for: in the check, and for a conversion's report.
  bool NamesEach() const { return settings.name_missing_files || bool(report_sink); }
  void Count(Tally what, std::int64_t n = 1) { tallies.Add(what, n); }

  Tallies tallies;
  ProblemLog problems;
  ProblemLog notes{"note", "notes"};
  // The area being converted, for the report's lines ("sub-board General"); set by InArea.
  std::string area;
  std::function<void(const std::string&)> warning_sink;  // gets the problem's line
  std::function<void(const Problem&)> report_sink;       // --report FILE
  // Called once the WWIV and installation folders are known (the report's header names them).
  std::function<void()> folders_known;
};

// While one lives, the session's problems and notes belong to the area it names.
class InArea {
 public:
  InArea(Session& s, std::string area) : s_(s), before_(std::move(s.area)) {
    s_.area = std::move(area);
  }
  ~InArea() { s_.area = std::move(before_); }
  InArea(const InArea&) = delete;
  InArea& operator=(const InArea&) = delete;

 private:
  Session& s_;
  std::string before_;
};

}  // namespace pelorin
