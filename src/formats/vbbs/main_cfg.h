// VBBS's main.cfg: the board's main settings.
#pragma once

#include "common/record.h"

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

}  // namespace pelorin
