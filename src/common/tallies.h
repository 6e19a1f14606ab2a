// What a run counts for its closing summary and the check, with one table of names.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pelorin {

enum class Tally {
  kUsers,
  kDeletedUsers,  // users WWIV deleted, kept as empty records: no loss
  kVotingQuestions,
  kSubBoards,
  kMessages,
  kLetters,
  kDeletedLetters,  // letters WWIV deleted: no loss
  kFileAreas,
  kFilesListed,
  kFilesCopied,
  kTextSections,
  kTextFilesListed,
  kTextFilesCopied,
  kEmptyAreas,  // areas nobody has used yet (no .SUB, .DIR or .GFL): converted empty, no loss
  // What was not carried over.
  kSkippedSubBoards,
  kSkippedMessages,
  kSkippedFileAreas,
  kListedFilesNotFound,
  kSkippedTextSections,
  kTextFilesNotFound,
};
inline constexpr std::size_t kTallyCount = static_cast<std::size_t>(Tally::kTextFilesNotFound) + 1;

struct TallyName {
  Tally tally;
  const char* one;      // "user"
  const char* many;     // "users"
  bool skipped;         // counts what was not carried over
  bool named_by_check;  // only the check names each one; a conversion counts them
};

// One entry per tally, in the order of the enum.
inline constexpr std::array<TallyName, kTallyCount> kTallyNames = {{
    {Tally::kUsers, "user", "users", false, false},
    {Tally::kDeletedUsers, "user deleted in WWIV", "users deleted in WWIV", false, false},
    {Tally::kVotingQuestions, "voting question", "voting questions", false, false},
    {Tally::kSubBoards, "sub-board", "sub-boards", false, false},
    {Tally::kMessages, "message", "messages", false, false},
    {Tally::kLetters, "letter", "letters", false, false},
    {Tally::kDeletedLetters, "letter that WWIV had deleted", "letters that WWIV had deleted", false,
     false},
    {Tally::kFileAreas, "file area", "file areas", false, false},
    {Tally::kFilesListed, "file listed", "files listed", false, false},
    {Tally::kFilesCopied, "file copied", "files copied", false, false},
    {Tally::kTextSections, "text section", "text sections", false, false},
    {Tally::kTextFilesListed, "text file listed", "text files listed", false, false},
    {Tally::kTextFilesCopied, "text file copied", "text files copied", false, false},
    {Tally::kEmptyAreas, "area that holds nothing yet", "areas that hold nothing yet", false,
     false},
    {Tally::kSkippedSubBoards, "skipped sub-board", "skipped sub-boards", true, false},
    {Tally::kSkippedMessages, "skipped message", "skipped messages", true, false},
    {Tally::kSkippedFileAreas, "skipped file area", "skipped file areas", true, false},
    {Tally::kListedFilesNotFound, "listed file not found", "listed files not found", true, true},
    {Tally::kSkippedTextSections, "skipped text section", "skipped text sections", true, false},
    {Tally::kTextFilesNotFound, "text file not found", "text files not found", true, true},
}};

constexpr bool TallyNamesInOrder() {
  for (std::size_t i = 0; i < kTallyCount; ++i) {
    if (static_cast<std::size_t>(kTallyNames[i].tally) != i) return false;
  }
  return true;
}
static_assert(TallyNamesInOrder(), "kTallyNames follows the order of Tally");

// "1 user", "3 users".
std::string CountOf(Tally tally, std::int64_t n);

class Tallies {
 public:
  void Add(Tally tally, std::int64_t n = 1) { counts_[Index(tally)] += n; }
  std::int64_t operator[](Tally tally) const { return counts_[Index(tally)]; }

 private:
  static std::size_t Index(Tally tally) { return static_cast<std::size_t>(tally); }
  std::array<std::int64_t, kTallyCount> counts_{};
};

}  // namespace pelorin
