#include "formats/vbbs/main_cfg.h"

#include "config/config.h"
#include "formats/wwiv/config_dat.h"
#include "run/paths.h"
#include "run/record_file.h"

namespace pelorin {

bool IsHubPhone(std::string_view text) {
  if (text.size() != 12) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool hyphen = i == 3 || i == 7;
    if (hyphen ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return false;
  }
  return true;
}

namespace {

// main.cfg from the board's identity and the new-user level config.dat gives.
Bytes MainCfgRecord(const Bytes& config, const BoardIdentity& board, std::string_view hub_phone) {
  const int new_user_level = static_cast<int>(GetInt(config, ConfigDat::NewUserLevel));
  const auto new_user_level_limit = GetInt(config, ConfigDat::LevelLimit(new_user_level));

  namespace f = MainCfg;
  RecordBuilder r(f::kSize, ' ');
  r.Text(f::BoardName, board.BoardName)
      .Text(f::SysopName, board.SysopName)
      .Int(f::StartValue, 300)
      .Int(f::NewUserLevel, new_user_level)
      .Int(f::NewUserLevelLimit, new_user_level_limit)
      .Text(f::StartScript, "START")
      .Int(f::Word76, 0)
      .Text(f::PauseText, "[PAUSE]")
      .Int(f::Word102, 0)
      .Text(f::Zeros104, "000000000000")
      .Int(f::Word116, 1)
      .Text(f::HubPhone, "1-" + Bytes(hub_phone))
      .Text(f::Times150, "00:0090010100:00900101")
      .Text(f::Blanks172, "")
      .Text(f::NewUserPassword, board.NewUserPassword)
      .Int(f::Word192, 0)
      .Text(f::Date194, "900101")
      .Int(f::Word200, 0)
      .Int(f::Word202, 0)
      .Int(f::Word204, 0)
      .Text(f::TerminalBatch, "terminal.bat")
      .Int(f::Word218, 0)
      .Int(f::Word220, 1)
      .Int(f::Word222, 0)
      .Text(f::SystemPassword, board.SystemPassword)
      .Text(f::Blanks240, "")
      .Raw(f::Nuls256, "");
  return r.bytes();
}

}  // namespace

void WriteMainCfg(Session& s, const Board& board) {
  const Bytes& c = board.WwivConfig;
  const std::string config_dat = s.dos.AbsoluteDosPath(InFolder(board.WwivDir, "config.dat"));
  NoteIfCut(s, config_dat, 0, "the board name", board.BoardName, MainCfg::BoardName);
  NoteIfCut(s, config_dat, 0, "the sysop name", board.SysopName, MainCfg::SysopName);
  const Bytes record = MainCfgRecord(c, board, s.settings.hub_phone);

  dos::File file = s.dos.OpenReplacement(InFolder(board.VbbsDir, "main.cfg"), true);
  file.Write(record);
  file.Close();
}

}  // namespace pelorin
