// The user file: every WWIV user.lst record after record 0 becomes one userfile.dat record, in
// order, so VBBS user k is WWIV user k.
#include "users/users.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/vbbs/userfile_dat.h"
#include "formats/wwiv/config_dat.h"
#include "formats/wwiv/user_lst.h"
#include "run/paths.h"
#include "run/progress.h"
#include "run/record_file.h"

namespace pelorin {
namespace {

constexpr std::size_t kWriteBlock = 256 * 1024;

int LevelLimit(const Bytes& config, int level) {
  auto limit = GetInt(config, ConfigDat::LevelLimit(level));
  return static_cast<int>(std::min<std::int64_t>(limit, vbbs_user::kMaxLevelLimit));
}

// The stride of user.lst, as config.dat gives it: 700 or 832 for the early layout, 1024 or more
// for the 4.22+ layout; anything else reads the early layout at 700.
int UserRecordLength(Session& s, const Board& board) {
  auto length = GetInt(board.WwivConfig, ConfigDat::UserRecordLength);
  if (length == wwiv_user::kSize || length == wwiv_user::kLongSize ||
      length >= wwiv_user::kNewLayoutSize) {
    return static_cast<int>(length);
  }
  if (length != 0) {
    s.Warn(
        s.dos.AbsoluteDosPath(InFolder(board.WwivDir, "config.dat")),
        fmt::format("gives a user record length of {} bytes; user.lst is read as {}-byte records",
                    NumberText(length), NumberText(wwiv_user::kSize)));
  }
  return wwiv_user::kSize;
}

// User `number` of user.lst; the console shows its name, and a mail address the network's node
// numbers cannot hold is warned about.
Bytes ConvertUser(Session& s, const Bytes& config, Network network, std::int64_t number,
                  std::string_view rec, const wwiv_user::Layout& f, const std::string& list_path) {
  Bytes name = GetText(rec, f.name);
  bool exempt = GetBit(rec, f.exempt, 0);
  bool sysstatus = GetBit(rec, f.sysstatus, 0);
  auto mail_user = GetInt(rec, f.forwardusr);
  auto mail_node = GetInt(rec, f.forwardsys);
  auto level = static_cast<int>(GetInt(rec, f.sl));

  const std::optional<int> mapped = MappedNodeNumber(network, mail_node);
  const int node = mapped.value_or(0);
  if (!mapped) {
    s.Warn(list_path, number,
           fmt::format("user {} ({}): the mail-address node {} does not fit a VBBS node number; "
                       "written as 0",
                       NumberText(number), name, mail_node));
  }

  s.progress.Item(name);

  RecordBuilder out(vbbs_user::kSize, ' ');
  out.Text(vbbs_user::kUserName, name)
      .Text(vbbs_user::kRealName, GetText(rec, f.realname))
      .Text(vbbs_user::kPhone, GetText(rec, f.phone))
      .Text(vbbs_user::kPassword, GetText(rec, f.pw))
      .Text(vbbs_user::kUploadedK, SignedNumberText(GetInt(rec, f.uk)))
      .Text(vbbs_user::kDownloadedK, SignedNumberText(GetInt(rec, f.dk)))
      .Int(vbbs_user::kMailUser, mail_user)
      .Int(vbbs_user::kMailNode, node)
      .Int(vbbs_user::kNotExempt, exempt ? 0 : 1)
      .Text(vbbs_user::kSysStatusLetter, sysstatus ? "Y" : "N")
      .Int(vbbs_user::kScreenLines, GetInt(rec, f.screenlines))
      .Int(vbbs_user::kZeroBeforeDate, 0)
      .Int(vbbs_user::kDateFirst, GetInt(rec, f.month))
      .Int(vbbs_user::kDateSecond, GetInt(rec, f.day))
      .Int(vbbs_user::kDateYear, GetInt(rec, f.year) + 1900)  // WWIV keeps the year less 1900
      .Int(vbbs_user::kAr, GetInt(rec, f.ar))
      .Int(vbbs_user::kZeroAfterAr, 0)
      .Int(vbbs_user::kHasMailAddress, mail_user > 0 ? 1 : 0)
      .Text(vbbs_user::kFlagLetters,
            sysstatus ? vbbs_user::kFlagLettersSet : vbbs_user::kFlagLettersClear)
      .Int(vbbs_user::kSecurityLevel, level)
      .Int(vbbs_user::kLevelLimit, LevelLimit(config, level))
      .Int(vbbs_user::kZeroAfterLevelLimit, 0)
      .Int(vbbs_user::kLogons, GetInt(rec, f.logons))
      .Int(vbbs_user::kZeroAfterLogons, 0);
  return out.bytes();
}

// The names callers log on with, as VBBS keeps them: two users whose names are the same after the
// cut, without regard to case, cannot both log on.
class LogOnNames {
 public:
  void Add(Session& s, const std::string& list_path, std::int64_t number, const Bytes& name) {
    NoteIfCut(s, list_path, number, "user " + NumberText(number) + ": the user name", name,
              vbbs_user::kUserName);
    Bytes kept = PadText(name, vbbs_user::kUserName.width);
    kept.erase(kept.find_last_not_of(' ') + 1);
    if (kept.empty()) return;
    auto [first, added] = first_.try_emplace(UpperCase(kept), number);
    if (added) return;
    s.Warn(list_path, number,
           fmt::format("user {} ({}) logs on as \"{}\" in VBBS, as user {} does (without regard to "
                       "case): the two cannot both log on; give one of them another name",
                       NumberText(number), name, kept, NumberText(first->second)));
  }

 private:
  std::unordered_map<std::string, std::int64_t> first_;  // upper-case name -> first user
};

// Users WWIV deleted, kept as empty records so that every later user keeps its number.
class DeletedUsers {
 public:
  void Add(std::int64_t number) {
    if (numbers_.size() < kNamed) numbers_.push_back(number);
    ++count_;
  }
  std::int64_t count() const { return count_; }
  void Note(Session& s, const std::string& list_path) const {
    if (count_ == 0) return;
    std::string which;
    for (std::int64_t n : numbers_) which += (which.empty() ? "" : ", ") + NumberText(n);
    if (count_ > static_cast<std::int64_t>(numbers_.size())) which += ", ...";
    s.Note(list_path, 0,
           fmt::format("{} {} deleted in WWIV ({} {}) kept as empty records, without name or "
                       "password, so that every later user keeps its number",
                       NumberText(count_), count_ == 1 ? "user" : "users",
                       count_ == 1 ? "user" : "users", which));
  }

 private:
  static constexpr std::size_t kNamed = 10;
  std::vector<std::int64_t> numbers_;
  std::int64_t count_ = 0;
};

}  // namespace

UsersResult ConvertUsers(Session& s, const Board& board) {
  UsersResult users{.count = 0, .record_length = UserRecordLength(s, board)};

  // A DATA folder the tree could not make ends the run here, the first step to need it, as a
  // path not found.
  dos::File userfile =
      s.dos.OpenReplacement(InFolder(InFolder(board.VbbsDir, "DATA"), "USERFILE.DAT"));
  dos::File list = s.dos.OpenReadOnly(InFolder(board.DataDir, "user.lst"));
  RecordFile records(s, list, users.record_length, 0);
  const wwiv_user::Layout& layout = wwiv_user::LayoutFor(users.record_length);
  records.Next();  // record 0 holds no user

  s.progress.AreaStarted(Stage::kUsers, "");
  Bytes pending;  // records written in large blocks
  const Bytes no_user(static_cast<std::size_t>(users.record_length), '\0');
  LogOnNames names;
  DeletedUsers deleted;
  while (const std::optional<std::string_view> read = records.Next()) {
    ++users.count;
    std::string_view rec = *read;
    // Nothing of a deleted user is carried over; the slot stays.
    if (wwiv_user::IsDeleted(rec, users.record_length)) {
      rec = no_user;
      deleted.Add(users.count);
    } else {
      names.Add(s, list.dos_path(), users.count, GetText(rec, layout.name));
    }
    pending +=
        ConvertUser(s, board.WwivConfig, board.network, users.count, rec, layout, list.dos_path());
    if (pending.size() >= kWriteBlock) {
      userfile.Write(pending);
      pending.clear();
    }
  }
  userfile.Write(pending);
  s.progress.AreaFinished(users.count, 0);
  if (users.count == 0) WarnNothingIn(s, list, "holds no user", "no users will be carried over");
  deleted.Note(s, list.dos_path());
  s.Count(Tally::kDeletedUsers, deleted.count());

  list.Close();
  userfile.Close();
  s.Count(Tally::kUsers, users.count);
  return users;
}

}  // namespace pelorin
