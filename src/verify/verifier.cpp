/*
 * Compares the records disk_ expects with those in the installation's files. A list typically goes
 * through the same steps: EachRecord pairs the two sides, Differ and Report turn unlike fields
 * into differences, and AddedRecords takes whatever stands beyond the expected count as added.
 * Areas leads on to AreaContents, and Sections to SectionContents, for what lies behind the
 * entries. Users must run before Questions, whose summary line gives the user count that Users
 * leaves in users_. Findings go to findings_, totals to counts_, and summary lines to lines_ and
 * area_lines_, which lines() joins.
 */
#include "verify/verifier.h"

#include <fmt/format.h>

#include "common/codec.h"
#include "dos/names.h"

namespace pelorin::verify {

namespace {

// The network a sub-board's database is named for (NET00813, LNK00813); none for a local one.
const NetworkFacts* NetworkOfDatabase(std::string_view name) {
  // The first prefix that fits decides, so the table's order would matter if one prefix began with
  // another.
  for (const NetworkFacts& facts : kNetworks) {
    if (name.starts_with(facts.database_prefix)) return &facts;
  }
  return nullptr;
}

}  // namespace

void Verifier::Users() {
  namespace u = user_entry;
  const std::string name = "DATA\\USERFILE.DAT";
  const WrittenList expected = disk_.Records(name, u::kSize);
  auto actual = vbbs_.Open(name);
  std::int64_t matching = 0;
  EachRecord(name, expected, *actual, "users",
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
               // Report is true only when `differ` is empty, so a user matches when the three
               // fields and the password all agree.
               if (Report(name, k + 1, who, differ)) ++matching;
             });
  AddedRecords(expected, *actual, [&](std::int64_t k, std::string_view a) {
    return fmt::format("user {} \"{}\" ({} record {})", k + 1, Trimmed(a, u::kName),
                       vbbs_.Path(name), k + 1);
  });
  // The total stays the expected count even when EachRecord stopped early: with 100 users expected
  // and the last 10 cut off, the line reads at best "90 of 100 match".
  counts_.users = expected.count();
  lines_.push_back(fmt::format("users: {} of {} match", matching, expected.count()));
  users_ = expected.count();
}

void Verifier::Questions() {
  namespace q = question_entry;
  const std::string name = "VOTE.CFG";
  const WrittenList expected = disk_.Records(name, q::kSize);
  auto actual = vbbs_.Open(name);
  std::int64_t matching = 0;
  EachRecord(name, expected, *actual, "questions",
             [&](std::int64_t k, std::string_view e, std::string_view a) {
               std::vector<std::string> differ = Differ(
                   e, a, {{"question", q::kQuestion}, {"number of answers", q::kAnswerCount}});
               // Every answer slot is compared, whatever the answer count says, so text in a slot
               // beyond the count is a difference too.
               for (int i = 1; i <= q::kAnswers; ++i) {
                 const std::string x = Trimmed(e, q::Answer(i)), y = Trimmed(a, q::Answer(i));
                 if (x != y) differ.push_back(ExpectedFound(fmt::format("answer {}", i), x, y));
               }
               const std::string who =
                   fmt::format("question {} ({})", k + 1, Trimmed(e, q::kQuestion));
               // Called before the test below, not inside it: && would skip the votes of a
               // question whose own fields differ, and their differences would go unreported.
               const bool votes_match = Votes(k, who);
               if (Report(name, k + 1, who, differ) && votes_match) ++matching;
             });
  AddedRecords(expected, *actual, [&](std::int64_t k, std::string_view a) {
    return fmt::format("voting question {} \"{}\" ({} record {})", k + 1, Trimmed(a, q::kQuestion),
                       vbbs_.Path(name), k + 1);
  });
  counts_.questions = expected.count();
  lines_.push_back(fmt::format("voting questions: {} of {} match, with the votes of {} users",
                               matching, expected.count(), users_));
}

// Question k, counted from 0, has its votes in the file numbered k + 1, one record a user. True
// only when the file holds every expected vote and each choice agrees.
bool Verifier::Votes(std::int64_t k, const std::string& question) {
  const std::string name = fmt::format("DATA\\VOTE{}.DAT", k + 1);
  const WrittenList expected = disk_.Records(name, vote_entry::kSize);
  auto actual = vbbs_.Open(name);
  bool all = true;
  // `whole` tells of a file cut short and `all` of a choice that differs; the callback cannot see
  // the first, so both are needed.
  const bool whole = EachRecord(
      name, expected, *actual, "votes",
      [&](std::int64_t j, std::string_view e, std::string_view a) {
        const auto x = GetInt(e, vote_entry::kChoice), y = GetInt(a, vote_entry::kChoice);
        if (x == y) return;
        findings_.Difference(
            vbbs_.Path(name), j + 1,
            fmt::format("the vote of user {} on {}: {}", j + 1, question,
                        ExpectedFound("choice", std::to_string(x), std::to_string(y))));
        all = false;
      });
  return whole && all;
}

void Verifier::Areas() {
  namespace d = area_entry;
  const std::string name = "DATABASE.CFG";
  const WrittenList expected = disk_.Records(name, d::kSize);
  auto actual = vbbs_.Open(name);
  std::int64_t matching = 0;
  EachRecord(name, expected, *actual, "databases",
             [&](std::int64_t k, std::string_view e, std::string_view a) {
               const std::string wanted = Trimmed(e, d::kName), found = Trimmed(a, d::kName);
               // A network sub-board's name tells the network the board was converted for.
               if (wanted.size() == 8 && found.size() == 8 && wanted.substr(3) == found.substr(3)) {
                 // Reached only when the names are alike after their first three letters. With
                 // LNK00813 expected and NET00813 found, the two lookups give different entries
                 // and other_network_ takes the network of the name found. Both come from the same
                 // table, so comparing pointers is enough.
                 const NetworkFacts* meant = NetworkOfDatabase(wanted);
                 const NetworkFacts* got = NetworkOfDatabase(found);
                 if (meant && got && meant != got) other_network_ = got->network;
               }
               if (Report(name, k + 1, "database " + wanted,
                          Differ(e, a,
                                 {{"name", d::kName},
                                  {"folder", d::kFolder},
                                  {"title", d::kTitle},
                                  {"kind", d::kKind},
                                  {"read level", d::kReadLevel},
                                  {"post level", d::kPostLevel},
                                  {"most items", d::kMaxItems},
                                  {"restrictions", d::kRestrictions},
                                  {"minimum age", d::kMinimumAge}}))) {
                 ++matching;
               }
             });
  AddedRecords(expected, *actual, [&](std::int64_t k, std::string_view a) {
    return fmt::format("database {} \"{}\" ({} record {})", Trimmed(a, d::kName),
                       Trimmed(a, d::kTitle), vbbs_.Path(name), k + 1);
  });
  area_lines_.push_back(
      fmt::format("database.cfg: {} of {} databases match", matching, expected.count()));
  // One line per area, in the list's order.
  std::set<std::string> seen;
  // Goes by the expected list, so the contents of each area are looked at even when DATABASE.CFG
  // itself was cut short.
  for (std::int64_t k = 0; k < expected.count(); ++k) {
    const std::string area = UpperCase(Trimmed(expected[k], d::kName));
    // A name listed twice is followed once; otherwise its entries would be added to counts_ twice
    // and its additions reported twice.
    if (seen.insert(area).second) AreaContents(expected[k], area);
  }
}

// `e` is the expected record, so findings and summary lines carry the title the conversion gave,
// even if the board's has changed since. `name` must be in upper case, as Areas passes it, for it
// is the key into databases().
void Verifier::AreaContents(std::string_view e, const std::string& name) {
  namespace d = area_entry;
  const std::string kind = Trimmed(e, d::kKind), title = Trimmed(e, d::kTitle);
  auto it = disk_.databases().find(name);
  if (it == disk_.databases().end()) {
    // A database the conversion only lists (return receipts, uploads): what VBBS wrote there
    // since is all added.
    DatabaseCheck listed;
    listed.name = name;
    if (const auto host = vbbs_.Host("DATABASE\\" + name + ".DAT")) {
      listed.dat_host = *host;
      AddedEntries(listed, (kind == "U" ? "uploads " : "database ") + title);
    }
    // Such a database gets no summary line and adds nothing to counts_.
    return;
  }
  // A reference, not a copy: a file that AddedEntries opens stays with the entry in databases().
  DatabaseCheck& db = it->second;
  AddedEntries(db, kind == "F" ? "file area " + title : "sub-board " + title);
  if (kind == "F") {
    const Copies copies = CopiesInto(Trimmed(e, d::kFolder), "file area " + title);
    counts_.files += db.entries;
    area_lines_.push_back(fmt::format("file area {}: {} listed, {} copied, {} identical", title,
                                      db.entries, copies.copied, copies.identical));
  } else if (name == "EMAIL") {
    // Private mail is told by the database's name, not its kind, once kind F has been ruled out.
    // Whatever is left counts as a sub-board.
    counts_.letters += db.entries;
    area_lines_.push_back(
        fmt::format("private mail: {} of {} letters match", db.matching, db.entries));
  } else {
    counts_.messages += db.entries;
    area_lines_.push_back(
        fmt::format("sub-board {}: {} of {} messages match", title, db.matching, db.entries));
  }
}

void Verifier::Sections() {
  namespace t = section_entry;
  const std::string name = "TEXTSECT.CFG";
  const WrittenList expected = disk_.Records(name, t::kSize);
  auto actual = vbbs_.Open(name);
  std::int64_t matching = 0;
  EachRecord(
      name, expected, *actual, "sections",
      [&](std::int64_t k, std::string_view e, std::string_view a) {
        const std::string title = Trimmed(e, t::kName);
        if (Report(
                name, k + 1, "text section " + title,
                Differ(e, a, {{"name", t::kName}, {"folder", t::kFolder}, {"level", t::kLevel}}))) {
          ++matching;
        }
        // Follows the expected folder, so the copies are looked up under the conversion's own name
        // for it even when the record found names another.
        SectionContents(k, title, Trimmed(e, t::kFolder));
      });
  AddedRecords(expected, *actual, [&](std::int64_t k, std::string_view a) {
    return fmt::format("text section \"{}\" ({} record {})", Trimmed(a, t::kName), vbbs_.Path(name),
                       k + 1);
  });
  area_lines_.push_back(
      fmt::format("textsect.cfg: {} of {} sections match", matching, expected.count()));
}

// Section k, counted from 0, has its list in the file numbered k + 1: k = 0 reads DATA\TEXT1.DAT.
// The list and the folder are checked apart, since a text can be listed properly while its copy
// differs.
void Verifier::SectionContents(std::int64_t k, const std::string& title,
                               const std::string& folder) {
  namespace x = text_entry;
  const std::string list = fmt::format("DATA\\TEXT{}.DAT", k + 1);
  const WrittenList texts = disk_.Records(list, x::kSize);
  auto found = vbbs_.Open(list);
  EachRecord(list, texts, *found, "texts",
             [&](std::int64_t j, std::string_view e, std::string_view a) {
               Report(list, j + 1, "text " + Trimmed(e, x::kName),
                      Differ(e, a, {{"description", x::kDescription}, {"name", x::kName}}));
             });
  AddedRecords(texts, *found, [&](std::int64_t j, std::string_view a) {
    return fmt::format("text \"{}\" of text section {} ({} record {})", Trimmed(a, x::kName), title,
                       vbbs_.Path(list), j + 1);
  });
  const Copies copies = CopiesInto(folder, "text section " + title);
  counts_.texts += texts.count();
  area_lines_.push_back(fmt::format("text section {}: {} listed, {} copied, {} identical", title,
                                    texts.count(), copies.copied, copies.identical));
}

std::vector<std::string> Verifier::lines() const {
  std::vector<std::string> all = lines_;
  // Users and questions stand above the areas and sections, whichever check ran first.
  all.insert(all.end(), area_lines_.begin(), area_lines_.end());
  return all;
}

// The folder is looked up in upper case. Only one that disk_ has copies for is searched for added
// files; another gives a default result.
Verifier::Copies Verifier::CopiesInto(const std::string& folder, const std::string& area) {
  const auto copies = disk_.copies().find(UpperCase(folder));
  if (copies == disk_.copies().end()) return {};
  AddedFiles(folder, copies->second.names, area);
  return {copies->second.copied, copies->second.identical};
}

// Each unlike field is a difference of its own: a record with three of them raises the tally by
// three but loses only one match. `record` counts from 1.
bool Verifier::Report(const std::string& name, std::int64_t record, const std::string& who,
                      const std::vector<std::string>& differ) {
  for (const std::string& d : differ) {
    findings_.Difference(vbbs_.Path(name), record, who + ": " + d);
  }
  return differ.empty();
}

// Stops at the first record the file cannot give, reports all the rest as one difference and
// returns false. `each` must not keep the view `a`, because the next Record call on the same file
// reuses its storage.
template <typename Each>
bool Verifier::EachRecord(const std::string& name, const WrittenList& expected, ReadBack& actual,
                          const char* what, Each each) {
  for (std::int64_t k = 0; k < expected.count(); ++k) {
    const auto a = actual.Record(k, expected.size());
    if (!a) {
      Missing(name, k + 1, expected.count(), actual.Records(expected.size()), what);
      return false;
    }
    each(k, expected[k], *a);
  }
  return true;
}

// Starts right behind the expected records: with 10 expected, k = 10 is the eleventh. A file cut
// short gives nothing here, nor does a partial record at its end.
template <typename Line>
void Verifier::AddedRecords(const WrittenList& expected, ReadBack& actual, Line line) {
  for (std::int64_t k = expected.count(); auto a = actual.Record(k, expected.size()); ++k) {
    findings_.Added(line(k, *a));
  }
}

// With 10 users expected and 7 whole records in the file, `from` is 8 and the text reads "it holds
// 7 users of 10; records 8 to 10 are missing".
void Verifier::Missing(const std::string& name, std::int64_t from, std::int64_t expected,
                       std::int64_t holds, const char* what) {
  findings_.Difference(vbbs_.Path(name), from,
                       fmt::format("is cut short: it holds {} {} of {}; records {} to {} are "
                                   "missing",
                                   holds, what, expected, from, expected));
}

void Verifier::AddedEntries(DatabaseCheck& db, const std::string& area) {
  namespace e = item_entry;
  // A file already open is used again, buffer and all.
  if (!db.dat) db.dat = std::make_unique<ReadBack>(dos::RealDisk(), db.dat_host);
  // db.entries is the number of converted entries, and so also the index of the first one beyond
  // them.
  for (std::int64_t k = db.entries; auto a = db.dat->Record(k, e::kSize); ++k) {
    const std::string name = Trimmed(*a, e::kFileName);
    findings_.Added(fmt::format("{}: {}\"{}\" by {}, {} ({}.DAT record {})", area,
                                name.empty() ? "" : name + " ", Trimmed(*a, e::kTitle),
                                Trimmed(*a, e::kSenderName), Trimmed(*a, e::kDate),
                                vbbs_.Path("DATABASE\\" + db.name), k + 1));
  }
}

void Verifier::AddedFiles(const std::string& folder, const std::set<std::string>& copied,
                          const std::string& area) {
  for (const std::string& name : vbbs_.FilesIn(folder)) {
    // Matched by exact name, and FilesIn gives upper case, so `copied` must hold upper-case names
    // or every copy would be reported as added.
    if (!copied.count(name)) findings_.Added(area + ": " + vbbs_.Path(dos::InFolder(folder, name)));
  }
}

}  // namespace pelorin::verify
