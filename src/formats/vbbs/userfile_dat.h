// VBBS's userfile.dat: one record per user.
// WWIV texts end at the first NUL or fill their width; VBBS texts are padded with blanks;
// integers little-endian.
#pragma once

#include "common/record.h"

namespace pelorin {

// A VBBS userfile.dat record. Everything not listed is blanks.
namespace vbbs_user {
inline constexpr int kSize = 370;
inline constexpr Field kUserName{16, 16, Enc::kText};
inline constexpr Field kRealName{32, 32, Enc::kText};
inline constexpr Field kPhone{132, 12, Enc::kText};
inline constexpr Field kPassword{156, 8, Enc::kText};
inline constexpr Field kDecimal196{196, 16, Enc::kText};  // WWIV long at 464
inline constexpr Field kDecimal212{212, 16, Enc::kText};  // WWIV long at 468
inline constexpr Field kMailUser{292, 2, Enc::kInt16};
inline constexpr Field kMailNode{294, 2, Enc::kInt16};
inline constexpr Field kNotFlag393{307, 1, Enc::kByte};     // 1 when WWIV bit 0 of 393 is clear
inline constexpr Field kFlagLetter620{308, 1, Enc::kText};  // "Y" or "N"
inline constexpr Field kByte390{309, 1, Enc::kByte};
inline constexpr Field kZero313{313, 1, Enc::kByte};
inline constexpr Field kDateFirst{314, 1, Enc::kByte};
inline constexpr Field kDateSecond{315, 1, Enc::kByte};
inline constexpr Field kDateYear{316, 2, Enc::kInt16};  // full year
inline constexpr Field kByte444{318, 1, Enc::kByte};
inline constexpr Field kZero319{319, 1, Enc::kByte};
inline constexpr Field kHasMailAddress{320, 1, Enc::kByte};
inline constexpr Field kFlagLetters{324, 26, Enc::kText};
inline constexpr Field kSecurityLevel{350, 2, Enc::kInt16};
inline constexpr Field kLevelLimit{358, 2, Enc::kInt16};  // at most 9999
inline constexpr Field kZero360{360, 2, Enc::kInt16};
inline constexpr Field kWord458{362, 4, Enc::kInt32};  // sign-extended
inline constexpr Field kZero366{366, 4, Enc::kInt32};
inline constexpr int kMaxLevelLimit = 9999;
// The flag letters, by bit 0 of WWIV byte 620.
inline constexpr char kFlagLettersSet[] = "     F       N            ";
inline constexpr char kFlagLettersClear[] = "             N            ";
inline constexpr Field kFields[] = {
    kUserName,    kRealName,      kPhone,      kPassword,      kDecimal196, kDecimal212,
    kMailUser,    kMailNode,      kNotFlag393, kFlagLetter620, kByte390,    kZero313,
    kDateFirst,   kDateSecond,    kDateYear,   kByte444,       kZero319,    kHasMailAddress,
    kFlagLetters, kSecurityLevel, kLevelLimit, kZero360,       kWord458,    kZero366};
static_assert(FieldsFit(kFields, kSize), "a field of vbbs_user lies outside its record");
static_assert(FieldsApart(kFields), "two fields of vbbs_user share bytes");
}  // namespace vbbs_user

}  // namespace pelorin
