// Voting: every question in use in voting.dat becomes a vote.cfg record and a vote file VOTEn.DAT
// holding each user's choice, in the order of the converted user file.
#include <algorithm>
#include <vector>

#include "formats/vbbs/vote_cfg.h"
#include "formats/vbbs/vote_dat.h"
#include "formats/wwiv/user_lst.h"
#include "formats/wwiv/voting_dat.h"
#include "run/area_names.h"
#include "run/paths.h"
#include "run/record_file.h"
#include "users/users.h"

namespace pelorin {
namespace {

// Vote files written in one pass over user.lst. A WWIV board has at most 20 questions, so one
// pass serves them all; the bound keeps the number of open files small for a damaged voting.dat.
constexpr std::size_t kVoteFilesAtOnce = 32;
constexpr std::size_t kVoteWriteBlock = 16 * 1024;

struct Question {
  std::int64_t ordinal;  // among the questions in use: names the vote file
  std::int64_t slot;     // place in voting.dat: where the users' choices are kept
};

Bytes QuestionRecord(std::string_view slot) {
  int answers = static_cast<int>(GetInt(slot, voting_record::kAnswerCount));
  RecordBuilder out(question_record::kSize, ' ');
  out.Text(question_record::kQuestion, GetText(slot, voting_record::kQuestion))
      .Int(question_record::kAnswerCount, answers);
  for (int i = 1; i <= question_record::kAnswers && i <= answers; ++i) {
    out.Text(question_record::Answer(i), GetText(slot, voting_record::Answer(i)));
  }
  return out.bytes();
}

// Writes the vote.cfg records and returns the questions in use.
std::vector<Question> ConvertQuestions(Session& s, dos::File& voting, dos::File& vote_cfg) {
  std::vector<Question> questions;
  RecordFile slots(s, voting, voting_record::kSize);
  while (const std::optional<std::string_view> slot = slots.Next()) {
    if (GetText(*slot, voting_record::kQuestion).empty()) continue;  // an empty slot
    questions.push_back({static_cast<std::int64_t>(questions.size()) + 1, slots.number()});
    vote_cfg.Write(QuestionRecord(*slot));
  }
  return questions;
}

// A user's choice for the question in `slot`; a record too short to hold it chose nothing.
int Choice(std::string_view user, const wwiv_user::Layout& layout, std::int64_t slot) {
  const Field choice = wwiv_user::VoteField(layout, slot);
  if (static_cast<std::size_t>(choice.offset) >= user.size()) return 0;
  return static_cast<int>(GetInt(user, choice));
}

// One pass over user.lst, from the current position at its start, writes the vote files of a group
// of questions in `folder`; `list_read` is how the user conversion read the list.
void WriteVoteFiles(Session& s, const std::string& folder, dos::File& list,
                    const UsersResult& list_read, const Question* first, std::size_t count) {
  std::vector<dos::File> files;
  for (std::size_t q = 0; q < count; ++q) {
    files.push_back(
        s.dos.OpenReplacement(InFolder(folder, "VOTE" + NumberText(first[q].ordinal) + ".DAT")));
  }
  RecordFile records(s, list, list_read.record_length, 0);
  records.Quiet();  // the user conversion has warned about its records
  const wwiv_user::Layout& layout = wwiv_user::LayoutFor(list_read.record_length);
  const Bytes no_user(static_cast<std::size_t>(list_read.record_length), '\0');
  records.Next();  // record 0 holds no user

  std::vector<Bytes> pending(count);
  for (std::int64_t k = 1; k <= list_read.count; ++k) {
    const std::optional<std::string_view> record = records.Next();
    // A user WWIV deleted voted for nothing that is carried over.
    const bool live = record && !wwiv_user::IsDeleted(*record, list_read.record_length);
    const std::string_view user = live ? *record : std::string_view(no_user);
    for (std::size_t q = 0; q < count; ++q) {
      RecordBuilder entry(vote_entry::kSize);
      entry.Int(vote_entry::kChoice, Choice(user, layout, first[q].slot));
      pending[q] += entry.bytes();
    }
    if (pending[0].size() >= kVoteWriteBlock) {
      for (std::size_t q = 0; q < count; ++q) {
        files[q].Write(pending[q]);
        pending[q].clear();
      }
    }
  }
  for (std::size_t q = 0; q < count; ++q) {
    files[q].Write(pending[q]);
    files[q].Close();
  }
}

// Whether any user of user.lst (at `path`) chose an answer to a question.
bool UsersHoldVotes(Session& s, const std::string& path, int record_length) {
  dos::File list = s.dos.OpenReadOnly(path);
  RecordFile records(s, list, record_length, 0);
  records.Quiet();
  const wwiv_user::Layout& layout = wwiv_user::LayoutFor(record_length);
  records.Next();  // record 0 holds no user
  while (const std::optional<std::string_view> user = records.Next()) {
    if (wwiv_user::IsDeleted(*user, record_length)) continue;
    for (std::int64_t slot = 1; slot <= wwiv_user::kVoteSlots; ++slot) {
      if (Choice(*user, layout, slot) != 0) return true;
    }
  }
  return false;
}

}  // namespace

void ConvertVoting(Session& s, const Board& board, const UsersResult& users) {
  const std::string user_lst = InFolder(board.DataDir, "user.lst");
  dos::File voting = s.dos.OpenReadOnly(InFolder(board.DataDir, "voting.dat"));
  dos::File vote_cfg = s.dos.OpenReplacement(InFolder(board.VbbsDir, "vote.cfg"));
  std::vector<Question> questions = ConvertQuestions(s, voting, vote_cfg);
  vote_cfg.Close();
  if (questions.empty() && UsersHoldVotes(s, user_lst, users.record_length)) {
    WarnNothingIn(s, voting, "holds no question", "the users' votes will not be carried over");
  }
  voting.Close();

  if (!questions.empty()) {
    dos::File list = s.dos.OpenReadOnly(user_lst);
    const std::string folder = InFolder(board.VbbsDir, "DATA");
    for (std::size_t at = 0; at < questions.size(); at += kVoteFilesAtOnce) {
      std::size_t count = std::min(kVoteFilesAtOnce, questions.size() - at);
      if (at > 0) list.Seek(0);
      WriteVoteFiles(s, folder, list, users, questions.data() + at, count);
    }
    list.Close();
  }
  NoteEarlierListsBeyond(s, InFolder(board.VbbsDir, "DATA"), "VOTE",
                         questions.empty() ? 1 : questions.back().ordinal + 1, "vote file");
  s.Count(Tally::kVotingQuestions, static_cast<std::int64_t>(questions.size()));
}

}  // namespace pelorin
