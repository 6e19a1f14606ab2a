#include "config/config.h"
#include "formats/wwiv/config_dat.h"
#include "run/paths.h"
#include "run/record_file.h"

namespace pelorin {
namespace MainCfg {

inline constexpr int kSize = 268;
inline constexpr Field BoardName{0, 40, Enc::kText};
inline constexpr Field SysopName{40, 16, Enc::kText};
inline constexpr Field StartValue{56, 4, Enc::kInt32};
inline constexpr Field NewUserLevel{60, 2, Enc::kInt16};
inline constexpr Field NewUserLevelLimit{62, 2, Enc::kInt16};
inline constexpr Field StartScript{64, 12, Enc::kText};
inline constexpr Field Word76{76, 2, Enc::kInt16};
inline constexpr Field PauseText{78, 24, Enc::kText};
inline constexpr Field Word102{102, 2, Enc::kInt16};
inline constexpr Field Zeros104{104, 12, Enc::kText};
inline constexpr Field Word116{116, 2, Enc::kInt16};
inline constexpr Field HubPhone{118, 32, Enc::kText};
inline constexpr Field Times150{150, 22, Enc::kText};
inline constexpr Field Blanks172{172, 12, Enc::kText};
inline constexpr Field NewUserPassword{184, 8, Enc::kText};
inline constexpr Field Word192{192, 2, Enc::kInt16};
inline constexpr Field Date194{194, 6, Enc::kText};
inline constexpr Field Word200{200, 2, Enc::kInt16};
inline constexpr Field Word202{202, 2, Enc::kInt16};
inline constexpr Field Word204{204, 2, Enc::kInt16};
inline constexpr Field TerminalBatch{206, 12, Enc::kText};
inline constexpr Field Word218{218, 2, Enc::kInt16};
inline constexpr Field Word220{220, 2, Enc::kInt16};
inline constexpr Field Word222{222, 2, Enc::kInt16};
inline constexpr Field SystemPassword{224, 16, Enc::kText};
inline constexpr Field Blanks240{240, 16, Enc::kText};
inline constexpr Field Nuls256{256, 12, Enc::kBytes};

inline constexpr Field kFields[] = {
    BoardName,      SysopName, StartValue,      NewUserLevel, NewUserLevelLimit, StartScript,
    Word76,         PauseText, Word102,         Zeros104,     Word116,           HubPhone,
    Times150,       Blanks172, NewUserPassword, Word192,      Date194,           Word200,
    Word202,        Word204,   TerminalBatch,   Word218,      Word220,           Word222,
    SystemPassword, Blanks240, Nuls256};
static_assert(FieldsFit(kFields, kSize), "a field of MainCfg lies outside its record");
static_assert(FieldsApart(kFields), "two fields of MainCfg share bytes");
}  // namespace MainCfg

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
