#include "verify/verify.h"

#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <optional>

#include "common/codec.h"
#include "common/console.h"
#include "common/cp437.h"
#include "common/network.h"
#include "run/progress.h"
#include "verify/expecting_disk.h"
#include "verify/findings.h"
#include "verify/vbbs_files.h"

namespace pelorin::verify {

namespace {

namespace fs = std::filesystem;

// The network a sub-board's database is named for (NET00813, LNK00813); none for a local one.
const NetworkFacts* NetworkOfDatabase(std::string_view name) {
  for (const NetworkFacts& facts : kNetworks) {
    if (name.rfind(facts.database_prefix, 0) == 0) return &facts;
  }
  return nullptr;
}

std::string Number(std::int64_t n) {
  return std::to_string(n);
}

// What the closing line counts: the items the WWIV side gives.
struct Counts {
  std::int64_t users = 0, questions = 0, messages = 0, letters = 0, files = 0, texts = 0;
};

// The installation read back: its files by DOS path, on the real disk.
class Installation {
 public:
  Installation(dos::Machine& machine, std::string dir) : machine_(machine), dir_(std::move(dir)) {}
  std::string Path(const std::string& name) const { return dir_ + "\\" + name; }
  std::optional<fs::path> Host(const std::string& name) const { return machine_.Find(Path(name)); }
  std::unique_ptr<ReadBack> Open(const std::string& name) const {
    const auto host = Host(name);
    return host ? std::make_unique<ReadBack>(dos::RealDisk(), *host) : std::make_unique<ReadBack>();
  }
  // The file names (upper case) in one of its folders.
  std::vector<std::string> FilesIn(const std::string& folder) const {
    std::vector<std::string> names;
    const auto host = Host(folder);
    if (!host) return names;
    dos::RealDisk().List(*host, [&](std::string_view name, dos::HostType type) {
      if (type == dos::HostType::kFolder) return;
      if (type == dos::HostType::kMissing &&
          dos::RealDisk().Info(*host / std::string(name)).type != dos::HostType::kFile) {
        return;
      }
      names.push_back(UpperCase(name));
    });
    return names;
  }
  const std::string& dir() const { return dir_; }

 private:
  dos::Machine& machine_;
  std::string dir_;
};

// The records of a list the conversion would write, one at a time.
class Expected {
 public:
  Expected(const std::string* bytes, int size)
      : bytes_(bytes ? *bytes : kEmpty), size_(static_cast<std::size_t>(size)) {}
  std::int64_t count() const { return static_cast<std::int64_t>(bytes_.size() / size_); }
  std::string_view operator[](std::int64_t k) const {
    return std::string_view(bytes_).substr(static_cast<std::size_t>(k) * size_, size_);
  }

 private:
  static inline const std::string kEmpty;
  const std::string& bytes_;
  std::size_t size_;
};

struct FieldName {
  const char* name;
  Field field;
};

// The differing fields of two records, by the table given.
std::vector<std::string> Differ(std::string_view expected, std::string_view actual,
                                std::initializer_list<FieldName> fields) {
  std::vector<std::string> out;
  for (const FieldName& f : fields) {
    const bool text = f.field.enc == Enc::kText;
    const std::string a = text ? Trimmed(expected, f.field) : Number(GetInt(expected, f.field));
    const std::string b = text ? Trimmed(actual, f.field) : Number(GetInt(actual, f.field));
    if (a != b) out.push_back(ExpectedFound(f.name, a, b));
  }
  return out;
}

class Verifier {
 public:
  // `user_list` is the DOS path of the board's USER.LST, the other side of the user file.
  Verifier(ExpectingDisk& disk, Installation& vbbs, Findings& findings, std::string user_list)
      : disk_(disk), vbbs_(vbbs), findings_(findings), user_list_(std::move(user_list)) {}

  void Users() {
    namespace u = user_entry;
    const std::string name = "DATA\\USERFILE.DAT";
    Expected expected(disk_.List("DATA/USERFILE.DAT"), u::kSize);
    auto actual = vbbs_.Open(name);
    std::int64_t matching = 0;
    EachRecord(name, expected, *actual, u::kSize, "users",
               [&](std::int64_t k, std::string_view e, std::string_view a) {
                 const std::string who = fmt::format("user {} ({}, {} record {})", k + 1,
                                                     Trimmed(e, u::kName), user_list_, k + 1);
                 std::vector<std::string> differ = Differ(e, a,
                                                          {{"name", u::kName},
                                                           {"full name", u::kFullName},
                                                           {"security level", u::kSecurityLevel}});
                 // A password is named as differing, never shown.
                 if (Trimmed(e, u::kPassword) != Trimmed(a, u::kPassword))
                   differ.push_back("password: differs");
                 Report(name, k + 1, who, differ, matching);
               });
    for (std::int64_t k = expected.count(); auto a = actual->Record(k, u::kSize); ++k) {
      findings_.Added(fmt::format("user {} \"{}\" ({} record {})", k + 1, Trimmed(*a, u::kName),
                                  vbbs_.Path(name), k + 1));
    }
    counts_.users = expected.count();
    lines_.push_back(fmt::format("users: {} of {} match", matching, expected.count()));
    users_ = expected.count();
  }

  void Questions() {
    namespace q = question_entry;
    Expected expected(disk_.List("VOTE.CFG"), q::kSize);
    auto actual = vbbs_.Open("VOTE.CFG");
    std::int64_t matching = 0;
    EachRecord("VOTE.CFG", expected, *actual, q::kSize, "questions",
               [&](std::int64_t k, std::string_view e, std::string_view a) {
                 std::vector<std::string> differ = Differ(
                     e, a, {{"question", q::kQuestion}, {"number of answers", q::kAnswerCount}});
                 for (int i = 1; i <= q::kAnswers; ++i) {
                   const std::string field = "answer " + Number(i);
                   const std::string x = Trimmed(e, q::Answer(i)), y = Trimmed(a, q::Answer(i));
                   if (x != y) differ.push_back(ExpectedFound(field, x, y));
                 }
                 const std::string votes_name = "DATA\\VOTE" + Number(k + 1) + ".DAT";
                 const std::string who =
                     "question " + Number(k + 1) + " (" + Trimmed(e, q::kQuestion) + ")";
                 const bool votes_match =
                     Votes(votes_name, "DATA/VOTE" + Number(k + 1) + ".DAT", who);
                 std::int64_t record_matches = 0;
                 Report("VOTE.CFG", k + 1, who, differ, record_matches);
                 if (record_matches == 1 && votes_match) ++matching;
               });
    for (std::int64_t k = expected.count(); auto a = actual->Record(k, q::kSize); ++k) {
      findings_.Added(fmt::format("voting question {} \"{}\" ({} record {})", k + 1,
                                  Trimmed(*a, q::kQuestion), vbbs_.Path("VOTE.CFG"), k + 1));
    }
    counts_.questions = expected.count();
    lines_.push_back(fmt::format("voting questions: {} of {} match, with the votes of {} users",
                                 matching, expected.count(), users_));
  }

  void Areas() {
    namespace d = area_entry;
    Expected expected(disk_.List("DATABASE.CFG"), d::kSize);
    auto actual = vbbs_.Open("DATABASE.CFG");
    std::int64_t matching = 0;
    EachRecord("DATABASE.CFG", expected, *actual, d::kSize, "databases",
               [&](std::int64_t k, std::string_view e, std::string_view a) {
                 const std::string name = Trimmed(e, d::kName);
                 // A network sub-board's name tells the network the board was converted for.
                 const std::string found = Trimmed(a, d::kName);
                 if (name.size() == 8 && found.size() == 8 && name.substr(3) == found.substr(3)) {
                   const NetworkFacts* wanted = NetworkOfDatabase(name);
                   const NetworkFacts* got = NetworkOfDatabase(found);
                   if (wanted && got && wanted != got) other_network_ = got->letter;
                 }
                 Report("DATABASE.CFG", k + 1, "database " + name,
                        Differ(e, a,
                               {{"name", d::kName},
                                {"folder", d::kFolder},
                                {"title", d::kTitle},
                                {"kind", d::kKind},
                                {"read level", d::kReadLevel},
                                {"post level", d::kPostLevel},
                                {"most items", d::kMaxItems},
                                {"restrictions", d::kRestrictions},
                                {"minimum age", d::kMinimumAge}}),
                        matching);
               });
    for (std::int64_t k = expected.count(); auto a = actual->Record(k, d::kSize); ++k) {
      findings_.Added(fmt::format("database {} \"{}\" ({} record {})", Trimmed(*a, d::kName),
                                  Trimmed(*a, d::kTitle), vbbs_.Path("DATABASE.CFG"), k + 1));
    }
    area_lines_.push_back(
        fmt::format("database.cfg: {} of {} databases match", matching, expected.count()));
    // One line per area, in the list's order.
    std::set<std::string> seen;
    for (std::int64_t k = 0; k < expected.count(); ++k) {
      const std::string_view e = expected[k];
      const std::string name = UpperCase(Trimmed(e, d::kName));
      const std::string kind = Trimmed(e, d::kKind), title = Trimmed(e, d::kTitle);
      auto it = disk_.databases().find(name);
      if (!seen.insert(name).second) continue;
      if (it == disk_.databases().end()) {
        // A database the conversion only lists (return receipts, uploads): what VBBS wrote
        // there since is all added.
        DatabaseCheck listed;
        listed.name = name;
        const auto host = vbbs_.Host("DATABASE\\" + name + ".DAT");
        if (host) {
          listed.dat_host = *host;
          AddedEntries(listed, (kind == "U" ? "uploads " : "database ") + title);
        }
        continue;
      }
      DatabaseCheck& db = it->second;
      AddedEntries(db, kind == "F" ? "file area " + title : "sub-board " + title);
      if (kind == "F") {
        const auto copies = disk_.copies().find(UpperCase(Trimmed(e, d::kFolder)));
        std::int64_t copied = 0, identical = 0;
        if (copies != disk_.copies().end()) {
          copied = copies->second.copied;
          identical = copies->second.identical;
          AddedFiles(Trimmed(e, d::kFolder), copies->second.names, "file area " + title);
        }
        counts_.files += db.entries;
        area_lines_.push_back(fmt::format("file area {}: {} listed, {} copied, {} identical", title,
                                          db.entries, copied, identical));
      } else if (name == "EMAIL") {
        counts_.letters += db.entries;
        area_lines_.push_back(
            fmt::format("private mail: {} of {} letters match", db.matching, db.entries));
      } else {
        counts_.messages += db.entries;
        area_lines_.push_back(
            fmt::format("sub-board {}: {} of {} messages match", title, db.matching, db.entries));
      }
    }
  }

  void Sections() {
    namespace t = section_entry;
    Expected expected(disk_.List("TEXTSECT.CFG"), t::kSize);
    auto actual = vbbs_.Open("TEXTSECT.CFG");
    std::int64_t matching = 0;
    EachRecord(
        "TEXTSECT.CFG", expected, *actual, t::kSize, "sections",
        [&](std::int64_t k, std::string_view e, std::string_view a) {
          const std::string title = Trimmed(e, t::kName), folder = Trimmed(e, t::kFolder);
          Report("TEXTSECT.CFG", k + 1, "text section " + title,
                 Differ(e, a, {{"name", t::kName}, {"folder", t::kFolder}, {"level", t::kLevel}}),
                 matching);
          const std::string list = "DATA\\TEXT" + Number(k + 1) + ".DAT";
          Expected texts(disk_.List("DATA/TEXT" + Number(k + 1) + ".DAT"), text_entry::kSize);
          auto found = vbbs_.Open(list);
          std::int64_t texts_matching = 0;
          EachRecord(list, texts, *found, text_entry::kSize, "texts",
                     [&](std::int64_t j, std::string_view x, std::string_view b) {
                       Report(list, j + 1, "text " + Trimmed(x, text_entry::kName),
                              Differ(x, b,
                                     {{"description", text_entry::kDescription},
                                      {"name", text_entry::kName}}),
                              texts_matching);
                     });
          for (std::int64_t j = texts.count(); auto b = found->Record(j, text_entry::kSize); ++j) {
            findings_.Added(fmt::format("text \"{}\" of text section {} ({} record {})",
                                        Trimmed(*b, text_entry::kName), title, vbbs_.Path(list),
                                        j + 1));
          }
          std::int64_t copied = 0, identical = 0;
          const auto copies = disk_.copies().find(UpperCase(folder));
          if (copies != disk_.copies().end()) {
            copied = copies->second.copied;
            identical = copies->second.identical;
            AddedFiles(folder, copies->second.names, "text section " + title);
          }
          counts_.texts += texts.count();
          area_lines_.push_back(fmt::format("text section {}: {} listed, {} copied, {} identical",
                                            title, texts.count(), copied, identical));
        });
    for (std::int64_t k = expected.count(); auto a = actual->Record(k, t::kSize); ++k) {
      findings_.Added(fmt::format("text section \"{}\" ({} record {})", Trimmed(*a, t::kName),
                                  vbbs_.Path("TEXTSECT.CFG"), k + 1));
    }
    area_lines_.push_back(
        fmt::format("textsect.cfg: {} of {} sections match", matching, expected.count()));
  }

  std::vector<std::string> lines() const {
    std::vector<std::string> all = lines_;
    all.insert(all.end(), area_lines_.begin(), area_lines_.end());
    return all;
  }
  const Counts& counts() const { return counts_; }
  // "N" or "L" when the installation's network sub-boards are named for the other network.
  const std::string& other_network() const { return other_network_; }

 private:
  // The votes of one question, user by user; whether all match.
  bool Votes(const std::string& name, const std::string& relative, const std::string& question) {
    Expected expected(disk_.List(relative), vote_entry::kSize);
    auto actual = vbbs_.Open(name);
    bool all = true;
    const bool whole = EachRecord(
        name, expected, *actual, vote_entry::kSize, "votes",
        [&](std::int64_t k, std::string_view e, std::string_view a) {
          const auto x = GetInt(e, vote_entry::kChoice), y = GetInt(a, vote_entry::kChoice);
          if (x == y) return;
          findings_.Difference(vbbs_.Path(name), k + 1,
                               "the vote of user " + Number(k + 1) + " on " + question + ": " +
                                   ExpectedFound("choice", Number(x), Number(y)));
          all = false;
        });
    return whole && all;
  }

  void Report(const std::string& name, std::int64_t record, const std::string& who,
              const std::vector<std::string>& differ, std::int64_t& matching) {
    if (differ.empty()) {
      ++matching;
      return;
    }
    for (const std::string& d : differ)
      findings_.Difference(vbbs_.Path(name), record, who + ": " + d);
  }

  // Hands each record the conversion would write in `name` to `each`, with the installation's
  // record at the same place; a list cut short is one difference and ends the walk (false).
  template <typename Each>
  bool EachRecord(const std::string& name, const Expected& expected, ReadBack& actual, int size,
                  const char* what, Each each) {
    for (std::int64_t k = 0; k < expected.count(); ++k) {
      const auto a = actual.Record(k, size);
      if (!a) {
        Missing(name, k + 1, expected.count(), actual.Records(size), what);
        return false;
      }
      each(k, expected[k], *a);
    }
    return true;
  }

  void Missing(const std::string& name, std::int64_t from, std::int64_t expected,
               std::int64_t holds, const char* what) {
    findings_.Difference(vbbs_.Path(name), from,
                         fmt::format("is cut short: it holds {} {} of {}; records {} to {} are "
                                     "missing",
                                     holds, what, expected, from, expected));
  }

  // The entries VBBS added to a database after those the conversion wrote.
  void AddedEntries(DatabaseCheck& db, const std::string& area) {
    namespace e = item_entry;
    if (!db.dat) db.dat = std::make_unique<ReadBack>(dos::RealDisk(), db.dat_host);
    for (std::int64_t k = db.entries; auto a = db.dat->Record(k, e::kSize); ++k) {
      const std::string name = Trimmed(*a, e::kFileName);
      findings_.Added(fmt::format("{}: {}\"{}\" by {}, {} ({}.DAT record {})", area,
                                  name.empty() ? "" : name + " ", Trimmed(*a, e::kTitle),
                                  Trimmed(*a, e::kSenderName), Trimmed(*a, e::kDate),
                                  vbbs_.Path("DATABASE\\" + db.name), k + 1));
    }
  }

  // Files in an area's folder that the conversion did not copy there.
  void AddedFiles(const std::string& folder, const std::set<std::string>& copied,
                  const std::string& area) {
    for (const std::string& name : vbbs_.FilesIn(folder)) {
      if (!copied.count(name)) findings_.Added(area + ": " + vbbs_.Path(folder + "\\" + name));
    }
  }

  ExpectingDisk& disk_;
  Installation& vbbs_;
  Findings& findings_;
  std::string user_list_;
  std::string other_network_;
  Counts counts_;
  std::int64_t users_ = 0;
  std::vector<std::string> lines_, area_lines_;
};

std::string Plural(std::int64_t n, const char* one, const char* many) {
  return Number(n) + " " + (n == 1 ? one : many);
}

// Whether the folder holds an installation a conversion wrote; why not, when it does not.
std::optional<std::string> NoInstallation(dos::Machine& machine, const std::string& dir) {
  for (const char* name : {"DATABASE.CFG", "DATA\\USERFILE.DAT"}) {
    if (!machine.Find(dir + "\\" + name)) {
      return dir + " is not a VBBS installation: it holds no " + name;
    }
  }
  return std::nullopt;
}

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
    std::string line = "verifying " + area_ + (count_ > 0 ? ": " + Number(count_) : "") + " (" +
                       Number(disk_.items()) + " items compared in all)";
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

}  // namespace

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
  const std::string vbbs_dir = machine->CurrentDirectory();
  if (auto why = NoInstallation(*machine, vbbs_dir)) {
    std::fprintf(stderr, "pelorin: %s\n", why->c_str());
    return exit_code::kUnreadable;
  }
  disk.SetInstallation(*machine, *machine->Find(vbbs_dir));

  MemoryScreen screen;
  ScriptedAnswers answers({});
  Console console(screen, answers);
  LineProgress progress(out, disk);
  Session s(*machine, console, options.progress ? static_cast<Progress&>(progress) : NoProgress());
  s.settings.name_missing_files = true;
  s.warning_sink = [](const std::string&) {};

  Board board;
  const std::optional<std::string> unreadable = replay(s, board);
  if (options.progress) progress.Erase();
  if (unreadable) {
    std::fprintf(stderr, "pelorin: %s\n", unreadable->c_str());
    return exit_code::kUnreadable;
  }

  Installation vbbs(*machine, vbbs_dir);
  Verifier verifier(disk, vbbs, findings, s.dos.AbsoluteDosPath(board.DataDir + "\\USER.LST"));
  verifier.Users();
  verifier.Questions();
  verifier.Areas();
  verifier.Sections();

  std::string text;
  const auto say = [&text](const std::string& line) { text += line + "\n"; };
  say(fmt::format("Pelorin verify of {} against the WWIV board in {}", vbbs_dir, board.WwivDir));
  for (const std::string& line : verifier.lines()) say(line);
  // What the conversion says of the board (messages it leaves out, files it cannot copy, names
  // it cuts), grouped by file as its closing report groups them.
  if (s.problems.total() + s.notes.total() > 0) {
    say("Left out or changed by the conversion, as it says (no differences):");
    for (const ProblemLog* log : {&s.problems, &s.notes}) {
      for (const std::string& line : log->GroupedLines()) say("  " + line);
    }
  }
  if (findings.added() > 0) {
    say("Added since the conversion (no differences): " + Number(findings.added()));
    for (const std::string& line : findings.added_lines()) say("  " + line);
    if (findings.added() > static_cast<std::int64_t>(findings.added_lines().size())) {
      say(fmt::format("  and {} more",
                      findings.added() - static_cast<std::int64_t>(findings.added_lines().size())));
    }
  }
  const auto shown = static_cast<std::int64_t>(findings.difference_lines().size());
  if (findings.differences() > 0) {
    say("Differences:");
    for (const std::string& line : findings.difference_lines()) say("  " + line);
    if (findings.differences() > shown) {
      say(fmt::format("  and {} more (--report FILE holds them all)",
                      findings.differences() - shown));
    }
  }
  if (!verifier.other_network().empty()) {
    say(fmt::format(
        "The installation's network sub-boards are named for {}: verify it with "
        "--network {}",
        NetworkName(NetworkNamedBy(verifier.other_network())), verifier.other_network()));
  }
  const Counts& c = verifier.counts();
  say(fmt::format("verified: {}, {}, {}, {}, {}, {}: {}", Plural(c.users, "user", "users"),
                  Plural(c.questions, "question", "questions"),
                  Plural(c.messages, "message", "messages"), Plural(c.letters, "letter", "letters"),
                  Plural(c.files, "file", "files"), Plural(c.texts, "text", "texts"),
                  findings.differences() == 0
                      ? std::string("all match")
                      : Plural(findings.differences(), "difference", "differences")));
  // Board texts are shown as the output can take them: glyphs on a UTF-8 terminal, else escaped.
  std::fputs(ShownLines(text, FormFor(::fileno(out))).c_str(), out);
  return findings.differences() == 0 ? exit_code::kAllMatch : exit_code::kDifferences;
}

}  // namespace pelorin::verify
