/*
 * Builds VBBS's main.cfg as a single record from the board's identity, a hub phone number and the
 * new-user level with its limit, both read out of the config.dat bytes the board holds.
 * WriteMainCfg checks the two names against their fields, has MainCfgRecord fill the record, then
 * writes it. IsHubPhone tests for the phone form the record expects.
 */
#include "formats/vbbs/main_cfg.h"

#include "config/config.h"
#include "formats/wwiv/config_dat.h"
#include "run/paths.h"
#include "run/record_file.h"

namespace pelorin {

// Accepts exactly NNN-NNN-NNNN: 12 characters, hyphens at indexes 3 and 7, digits elsewhere.
// 555-123-4567 passes; 1-555-123-4567 fails on its length, since the leading 1- is added only when
// the record is built.
bool IsHubPhone(std::string_view text) {
  if (text.size() != 12) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool hyphen = i == 3 || i == 7;
    if (hyphen ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return false;
  }
  return true;
}

namespace {

// The time and date main.cfg's starting values hold: midnight, 1 January 1990.
constexpr char kMidnight[] = "00:00";
constexpr char kStartingDate[] = "900101";

// main.cfg from the board's identity and the new-user level config.dat gives. Every field with no
// source in config.dat gets the fixed starting value of the VBBS distribution.
Bytes MainCfgRecord(const Bytes& config, const BoardIdentity& board, std::string_view hub_phone) {
  // The level has to be read first, because it selects which limit entry to read: a level of 10
  // takes the limit stored for level 10.
  const int new_user_level = static_cast<int>(GetInt(config, ConfigDat::NewUserLevel));
  const auto new_user_level_limit = GetInt(config, ConfigDat::LevelLimit(new_user_level));

  namespace f = MainCfg;
  RecordBuilder r(f::kSize, ' ');
  r.Text(f::BoardName, board.BoardName)
      .Text(f::SysopName, board.SysopName)
      .Int(f::StartValue, f::kStartValue)
      .Int(f::NewUserLevel, new_user_level)
      .Int(f::NewUserLevelLimit, new_user_level_limit)
      .Text(f::StartScript, "START")
      .Int(f::WordAfterStartScript, 0)
      .Text(f::PauseText, "[PAUSE]")
      .Int(f::WordAfterPauseText, 0)
      .Text(f::ZeroDigits, "000000000000")
      .Int(f::WordAfterZeroDigits, 1)
      .Text(f::HubPhone, "1-" + Bytes(hub_phone))  // 1-NNN-NNN-NNNN
      .Text(f::FirstTime, kMidnight)
      .Text(f::FirstDate, kStartingDate)
      .Text(f::SecondTime, kMidnight)
      .Text(f::SecondDate, kStartingDate)
      .Text(f::SpacesAfterDates, "")
      .Text(f::NewUserPassword, board.NewUserPassword)
      .Int(f::WordAfterNewUserPassword, 0)
      .Text(f::ThirdDate, kStartingDate)
      .Int(f::WordAfterThirdDate(1), 0)
      .Int(f::WordAfterThirdDate(2), 0)
      .Int(f::WordAfterThirdDate(3), 0)
      .Text(f::TerminalBatch, "terminal.bat")
      .Int(f::WordAfterTerminalBatch(1), 0)
      .Int(f::WordAfterTerminalBatch(2), 1)
      .Int(f::WordAfterTerminalBatch(3), 0)
      .Text(f::SystemPassword, board.SystemPassword)
      .Text(f::SpacesAfterSystemPassword, "")
      .Raw(f::TrailingNuls, "");
  return r.bytes();
}

}  // namespace

void WriteMainCfg(Session& s, const Board& board, std::string_view hub_phone) {
  const Bytes& c = board.WwivConfig;
  const std::string config_dat = s.dos.AbsoluteDosPath(InFolder(board.WwivDir, "config.dat"));
  NoteIfCut(s, config_dat, 0, "the board name", board.BoardName, MainCfg::BoardName);
  NoteIfCut(s, config_dat, 0, "the sysop name", board.SysopName, MainCfg::SysopName);
  // The record is complete before main.cfg is opened for replacement, so nothing that stops the
  // building can touch the file already there.
  const Bytes record = MainCfgRecord(c, board, hub_phone);

  dos::File file = s.dos.OpenReplacement(InFolder(board.VbbsDir, "main.cfg"), true);
  file.Write(record);
  file.Close();
}

}  // namespace pelorin
