#include "verify/verify.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cassert>
#include <chrono>
#include <optional>

#include "common/codec.h"
#include "common/console.h"
#include "common/cp437.h"
#include "common/network.h"
#include "dos/names.h"
#include "run/progress.h"
#include "verify/expecting_disk.h"
#include "verify/findings.h"
#include "verify/installation.h"
#include "verify/verifier.h"

namespace pelorin::verify {

namespace {

namespace fs = std::filesystem;

// One line on a terminal, redrawn at most five times a second: the area being read back and
// how far, and the items compared so far; erased before the result.
class LineProgress : public Progress {
 public:
  LineProgress(std::FILE* out, const ExpectingDisk& disk)
      : out_(out), disk_(disk), form_(FormFor(::fileno(out))) {}
  void AreaStarted(Stage stage, std::string_view name) override {
    switch (stage) {
      case Stage::kUsers:
        area_ = "the users";
        break;
      case Stage::kMessageArea:
        area_ = "sub-board " + ShownText(name, form_);
        break;
      case Stage::kMail:
        area_ = "the private mail";
        break;
      case Stage::kFileArea:
        area_ = "file area " + ShownText(name, form_);
        break;
      case Stage::kTextSection:
        area_ = "text section " + ShownText(name, form_);
        break;
      default:
        area_ = "the installation";
    }
    count_ = 0;
    Draw(true);
  }
  void Item(std::string_view) override {
    ++count_;
    Draw(false);
  }
  void Count(std::int64_t n) override {
    count_ = n;
    Draw(false);
  }
  void AreaFinished(std::int64_t, std::int64_t) override {}
  void Note(Stage, std::string_view) override {}
  void Erase() {
    if (!drawn_) return;
    std::fputs("\r\x1b[K", out_);
    std::fflush(out_);
  }

 private:
  void Draw(bool now) {
    const auto at = std::chrono::steady_clock::now();
    if (!now && at - last_ < std::chrono::milliseconds(200)) return;
    last_ = at;
    std::string line = fmt::format("verifying {}{} ({} items compared in all)", area_,
                                   count_ > 0 ? fmt::format(": {}", count_) : "", disk_.items());
    if (line.size() > 79) line.resize(79);  // one row of the narrowest terminal
    std::fprintf(out_, "\r\x1b[K%s", line.c_str());
    std::fflush(out_);
    drawn_ = true;
  }
  std::FILE* out_;
  const ExpectingDisk& disk_;
  TextForm form_;
  std::string area_;
  std::int64_t count_ = 0;
  std::chrono::steady_clock::time_point last_{};
  bool drawn_ = false;
};

// The session the conversion runs again in: no screen, no answers; what it warns of is kept in
// its logs only, and it names the listed files it does not find.
struct ReplaySession {
  ReplaySession(dos::Machine& machine, Progress& progress)
      : console(screen, answers), s(machine, console, progress) {
    s.settings.name_missing_files = true;
    s.warning_sink = [](const std::string&) {};
  }
  MemoryScreen screen;
  ScriptedAnswers answers{std::vector<std::string>{}};
  Console console;
  Session s;
};

std::string Plural(std::int64_t n, const char* one, const char* many) {
  return fmt::format("{} {}", n, n == 1 ? one : many);
}

// Lines under a heading, indented; those past the ones kept are counted at the end.
std::string Listed(const std::string& heading, const std::vector<std::string>& lines,
                   std::int64_t total, const char* more) {
  std::string text = heading + "\n";
  for (const std::string& line : lines) text += "  " + line + "\n";
  const auto kept = static_cast<std::int64_t>(lines.size());
  if (total > kept) text += fmt::format("  and {} more{}\n", total - kept, more);
  return text;
}

// What the conversion says of the board (messages it leaves out, files it cannot copy, names it
// cuts), grouped by file as its closing report groups them.
std::string SaidByTheConversion(const Session& s) {
  if (s.problems.total() + s.notes.total() == 0) return "";
  std::string text = "Left out or changed by the conversion, as it says (no differences):\n";
  for (const ProblemLog* log : {&s.problems, &s.notes}) {
    for (const std::string& line : log->GroupedLines()) text += "  " + line + "\n";
  }
  return text;
}

// The result as the sysop reads it: a line per list and area, what the conversion says of the
// board, what was added since, the differences, and the closing count.
std::string ResultText(const std::string& vbbs_dir, const Board& board, const Verifier& verifier,
                       const Session& s, const Findings& findings) {
  std::string text =
      fmt::format("Pelorin verify of {} against the WWIV board in {}\n", vbbs_dir, board.WwivDir);
  for (const std::string& line : verifier.lines()) text += line + "\n";
  text += SaidByTheConversion(s);
  if (findings.added() > 0) {
    text += Listed(fmt::format("Added since the conversion (no differences): {}", findings.added()),
                   findings.added_lines(), findings.added(), "");
  }
  if (findings.differences() > 0) {
    text += Listed("Differences:", findings.difference_lines(), findings.differences(),
                   " (--report FILE holds them all)");
  }
  if (const Network other = verifier.other_network(); other != Network::kNone) {
    text += fmt::format(
        "The installation's network sub-boards are named for {}: verify it with --network {}\n",
        NetworkName(other), NetworkLetter(other));
  }
  const Counts& c = verifier.counts();
  text += fmt::format(
      "verified: {}, {}, {}, {}, {}, {}: {}\n", Plural(c.users, "user", "users"),
      Plural(c.questions, "question", "questions"), Plural(c.messages, "message", "messages"),
      Plural(c.letters, "letter", "letters"), Plural(c.files, "file", "files"),
      Plural(c.texts, "text", "texts"),
      findings.differences() == 0 ? std::string("all match")
                                  : Plural(findings.differences(), "difference", "differences"));
  return text;
}

}  // namespace

std::string UnreadableText(const Unreadable& why) {
  switch (why.reason) {
    case Unreadable::Reason::kNoSuchFolder:
      return UpperCase(why.folder) + ": no such folder";
    case Unreadable::Reason::kNoWwivDirectory:
      return dos::InFolder(why.folder, "CONFIG.DAT") + " is missing: " + why.folder +
             " is no WWIV directory";
    case Unreadable::Reason::kInstallationIsWwivData:
      return why.folder + " is the WWIV data directory";
    case Unreadable::Reason::kConfigurationUnreadable:
      assert(why.failure);
      return UpperCase(why.failure->path()) + ": cannot " + why.failure->operation() + ": " +
             why.failure->reason();
  }
  assert(false);
  return {};
}

int Verify(const std::map<char, fs::path>& drives, const fs::path& cwd, const Options& options,
           const Replay& replay, std::FILE* out) {
  Findings findings;
  findings.report = options.report;
  ExpectingDisk disk(dos::RealDisk(), findings);
  std::optional<dos::Machine> machine = dos::Machine::StartIn(drives, cwd, disk);
  if (!machine) {
    std::fprintf(stderr, "pelorin: %s is on no mapped drive\n", cwd.c_str());
    return exit_code::kUnreadable;
  }
  const Installation vbbs(*machine, machine->CurrentDirectory());
  if (auto why = NoInstallation(*machine, vbbs.dir())) {
    std::fprintf(stderr, "pelorin: %s\n", why->c_str());
    return exit_code::kUnreadable;
  }
  disk.SetInstallation(*machine, *machine->Find(vbbs.dir()));

  LineProgress progress(out, disk);
  ReplaySession replayed(*machine,
                         options.progress ? static_cast<Progress&>(progress) : NoProgress());
  Session& s = replayed.s;
  Board board;
  const std::optional<Unreadable> unreadable = replay(s, board);
  if (options.progress) progress.Erase();
  if (unreadable) {
    std::fprintf(stderr, "pelorin: %s\n", UnreadableText(*unreadable).c_str());
    return exit_code::kUnreadable;
  }

  Verifier verifier(disk, vbbs, findings,
                    s.dos.AbsoluteDosPath(dos::InFolder(board.DataDir, "USER.LST")));
  verifier.Users();
  verifier.Questions();
  verifier.Areas();
  verifier.Sections();
  // Board texts are shown as the output can take them: glyphs on a UTF-8 terminal, else escaped.
  const std::string text = ResultText(vbbs.dir(), board, verifier, s, findings);
  std::fputs(ShownLines(text, FormFor(::fileno(out))).c_str(), out);
  return findings.differences() == 0 ? exit_code::kAllMatch : exit_code::kDifferences;
}

}  // namespace pelorin::verify
