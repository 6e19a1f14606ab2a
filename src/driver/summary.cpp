/*
 * Builds the text that closes a conversion and returns it as strings; nothing here prints or
 * changes the session. ClosingLines chooses by exit code: a finished run gets the full
 * ClosingSummary, any other only its warnings, what ran and the machine's notes. Both start with
 * WarningReport, which is empty when there were neither warnings nor notes.
 */
#include "driver/summary.h"

#include <fmt/format.h>

#include "driver/driver.h"

namespace pelorin {

std::string WarningReport(const Session& s, const std::optional<std::string>& report) {
  std::string out;
  // Passed to GroupedLines for both warnings and notes. With a report "run.txt" it reads "in the
  // report (run.txt)".
  const std::string where =
      report ? "in the report (" + *report + ")" : "not shown (--report FILE keeps them all)";
  if (const std::int64_t total = s.problems.total(); total > 0) {
    out += fmt::format("pelorin: {} {} in all, by file:\n", total,
                       total == 1 ? "warning" : "warnings");
    for (const std::string& line : s.problems.GroupedLines(where)) out += "  " + line + "\n";
  }
  // Apart from the warnings: nothing is lost by a note.
  if (const std::int64_t notes = s.notes.total(); notes > 0) {
    out += fmt::format("pelorin: {} {} (nothing is lost by them), by file:\n", notes,
                       notes == 1 ? "note" : "notes");
    for (const std::string& line : s.notes.GroupedLines(where)) out += "  " + line + "\n";
  }
  return out;
}

std::string ClosingSummary(const Session& s, const std::vector<std::string>& ran,
                           const std::optional<std::string>& report) {
  const Tallies& t = s.tallies;
  auto n = [&](Tally what) { return CountOf(what, t[what]); };
  std::string out = WarningReport(s, report);
  for (const auto& line : ran) out += "pelorin: " + line + "\n";
  out +=
      fmt::format("pelorin: converted {} and {}\n", n(Tally::kUsers), n(Tally::kVotingQuestions));
  // Kept so that every later user keeps its number: no loss.
  if (const std::int64_t deleted = t[Tally::kDeletedUsers]; deleted > 0) {
    out += fmt::format("pelorin: {} of the users {} deleted in WWIV: kept as empty records\n",
                       deleted, deleted == 1 ? "was" : "were");
  }
  // One thing a line, so that a line stays inside 80 columns with big counts.
  out += fmt::format(
      "pelorin: converted {} with {}\n"
      "pelorin: converted {} of private mail\n",
      n(Tally::kSubBoards), n(Tally::kMessages), n(Tally::kLetters));
  // Letters WWIV deleted itself are no loss: said apart from what was not carried over.
  if (t[Tally::kDeletedLetters] > 0) {
    out += fmt::format("pelorin: left out {}\n", n(Tally::kDeletedLetters));
  }
  // Listed and copied are separate tallies, so the two may differ: "5 files listed, 3 copied".
  out += fmt::format("pelorin: converted {}: {} {} listed, {} copied\n", n(Tally::kFileAreas),
                     t[Tally::kFilesListed], t[Tally::kFilesListed] == 1 ? "file" : "files",
                     t[Tally::kFilesCopied]);
  out += fmt::format("pelorin: converted {}: {} {} listed, {} copied\n", n(Tally::kTextSections),
                     t[Tally::kTextFilesListed], t[Tally::kTextFilesListed] == 1 ? "text" : "texts",
                     t[Tally::kTextFilesCopied]);

  // A single one reads "1 area holds nothing yet (nobody has used it): converted empty".
  if (const std::int64_t empty = t[Tally::kEmptyAreas]; empty > 0) {
    out += fmt::format("pelorin: {} {}: converted empty\n", empty,
                       empty == 1 ? "area holds nothing yet (nobody has used it)"
                                  : "areas hold nothing yet (nobody has used them)");
  }

  std::string skipped;
  // Each skipped tally that is not zero sets one of these two: the conditional expression in the
  // loop is itself the target of the assignment.
  bool warned = false, named_by_check = false;
  // The table decides what counts as skipped, so a tally marked so there appears here without a
  // change to this loop.
  for (const TallyName& name : kTallyNames) {
    if (!name.skipped || t[name.tally] == 0) continue;
    skipped += (skipped.empty() ? "" : ", ") + CountOf(name.tally, t[name.tally]);
    // A conversion only counts the listed files it did not find; the check names each of them.
    (name.named_by_check ? named_by_check : warned) = true;
  }
  if (!skipped.empty()) {
    // With both flags the brackets hold "see the warnings; pelorin --check names each file", with
    // one flag only its own half. One is set whenever something was skipped, so they are never
    // empty.
    std::string where = warned ? "see the warnings" : "";
    if (named_by_check)
      where += (warned ? "; " : "") + std::string("pelorin --check names each file");
    out += fmt::format("pelorin: not carried over: {} ({})\n", skipped, where);
  }
  for (const auto& note : s.dos.notes()) out += "pelorin: note: " + note + "\n";
  // Compares values, not whether the option was given: a sysop who types the default number gets
  // this note too.
  if (s.settings.hub_phone == Settings{}.hub_phone) {
    out += fmt::format("pelorin: note: the hub number is the default {} (--hub-phone sets it)\n",
                       s.settings.hub_phone);
  }
  return out;
}

std::string ClosingLines(const Session& s, int code, const std::vector<std::string>& ran,
                         const std::optional<std::string>& report) {
  // The tallies of a run that ended early cover only the part that ran, so its closing leaves them
  // out.
  if (code == exit_code::kDone) return ClosingSummary(s, ran, report);
  std::string out = WarningReport(s, report);
  for (const auto& line : ran) out += "pelorin: " + line + "\n";
  for (const auto& note : s.dos.notes()) out += "pelorin: note: " + note + "\n";
  return out;
}

}  // namespace pelorin
