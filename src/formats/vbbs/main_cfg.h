// VBBS's main.cfg: the board's main settings.
#pragma once

#include "common/record.h"

namespace pelorin {

namespace MainCfg {

// One record. The names, levels and passwords come from WWIV's config.dat and the hub's number
// from the settings; every other field holds a fixed starting value of the VBBS distribution.
// What VBBS makes of most of those is not known, so each is named for what it holds or for the
// named field it follows.
inline constexpr int kSize = 268;
inline constexpr Field BoardName{0, 40, Enc::kText};
inline constexpr Field SysopName{40, 16, Enc::kText};
inline constexpr Field StartValue{56, 4, Enc::kInt32};
// What the distribution holds in StartValue (nethost.cfg repeats it); VBBS does not say what it
// counts, so it is written as the distribution has it.
inline constexpr int kStartValue = 300;
inline constexpr Field NewUserLevel{60, 2, Enc::kInt16};
inline constexpr Field NewUserLevelLimit{62, 2, Enc::kInt16};
inline constexpr Field StartScript{64, 12, Enc::kText};
inline constexpr Field WordAfterStartScript{76, 2, Enc::kInt16};
inline constexpr Field PauseText{78, 24, Enc::kText};
inline constexpr Field WordAfterPauseText{102, 2, Enc::kInt16};
inline constexpr Field ZeroDigits{104, 12, Enc::kText};  // a run of "0" characters
inline constexpr Field WordAfterZeroDigits{116, 2, Enc::kInt16};
inline constexpr Field HubPhone{118, 32, Enc::kText};
// Two times, each followed by a date.
inline constexpr Field FirstTime{150, 5, Enc::kText};
inline constexpr Field FirstDate{155, 6, Enc::kText};
inline constexpr Field SecondTime{161, 5, Enc::kText};
inline constexpr Field SecondDate{166, 6, Enc::kText};
inline constexpr Field SpacesAfterDates{172, 12, Enc::kText};
inline constexpr Field NewUserPassword{184, 8, Enc::kText};
inline constexpr Field WordAfterNewUserPassword{192, 2, Enc::kInt16};
inline constexpr Field ThirdDate{194, 6, Enc::kText};  // a date like the two before it
// The three 16-bit words after the third date, n from 1.
constexpr Field WordAfterThirdDate(int n) {
  return Field{200 + 2 * (n - 1), 2, Enc::kInt16};
}
inline constexpr Field TerminalBatch{206, 12, Enc::kText};  // the terminal program's batch file
// The three 16-bit words after the terminal batch file's name, n from 1.
constexpr Field WordAfterTerminalBatch(int n) {
  return Field{218 + 2 * (n - 1), 2, Enc::kInt16};
}
inline constexpr Field SystemPassword{224, 16, Enc::kText};
inline constexpr Field SpacesAfterSystemPassword{240, 16, Enc::kText};
inline constexpr Field TrailingNuls{256, 12, Enc::kBytes};

inline constexpr Field kFields[] = {BoardName,
                                    SysopName,
                                    StartValue,
                                    NewUserLevel,
                                    NewUserLevelLimit,
                                    StartScript,
                                    WordAfterStartScript,
                                    PauseText,
                                    WordAfterPauseText,
                                    ZeroDigits,
                                    WordAfterZeroDigits,
                                    HubPhone,
                                    FirstTime,
                                    FirstDate,
                                    SecondTime,
                                    SecondDate,
                                    SpacesAfterDates,
                                    NewUserPassword,
                                    WordAfterNewUserPassword,
                                    ThirdDate,
                                    WordAfterThirdDate(1),
                                    WordAfterThirdDate(2),
                                    WordAfterThirdDate(3),
                                    TerminalBatch,
                                    WordAfterTerminalBatch(1),
                                    WordAfterTerminalBatch(2),
                                    WordAfterTerminalBatch(3),
                                    SystemPassword,
                                    SpacesAfterSystemPassword,
                                    TrailingNuls};
static_assert(FieldsFit(kFields, kSize), "a field of MainCfg lies outside its record");
static_assert(FieldsApart(kFields), "two fields of MainCfg share bytes");
static_assert(WordAfterThirdDate(3).offset + 2 == TerminalBatch.offset &&
                  WordAfterTerminalBatch(3).offset + 2 == SystemPassword.offset,
              "three words lie between the third date, the batch file and the system password");
}  // namespace MainCfg

}  // namespace pelorin
