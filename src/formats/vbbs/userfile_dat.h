// VBBS's userfile.dat: one record per user.
// WWIV texts end at the first NUL or fill their width; VBBS texts are padded with blanks;
// integers little-endian.
#pragma once

#include "common/record.h"

namespace pelorin {

// A VBBS userfile.dat record. Everything not listed is blanks; the fields named Zero hold 0 in
// every record.
namespace vbbs_user {
inline constexpr int kSize = 370;
inline constexpr Field kUserName{16, 16, Enc::kText};
inline constexpr Field kRealName{32, 32, Enc::kText};
inline constexpr Field kPhone{132, 12, Enc::kText};
inline constexpr Field kPassword{156, 8, Enc::kText};
inline constexpr Field kUploadedK{196, 16, Enc::kText};    // WWIV uk, as decimal text
inline constexpr Field kDownloadedK{212, 16, Enc::kText};  // WWIV dk, as decimal text
inline constexpr Field kMailUser{292, 2, Enc::kInt16};     // WWIV forwardusr
inline constexpr Field kMailNode{294, 2, Enc::kInt16};     // WWIV forwardsys, as a VBBS node
inline constexpr Field kNotExempt{307, 1, Enc::kByte};     // 1 when bit 0 of WWIV exempt is clear
inline constexpr Field kSysStatusLetter{308, 1, Enc::kText};  // "Y" or "N": bit 0 of WWIV sysstatus
inline constexpr Field kScreenLines{309, 1, Enc::kByte};      // WWIV screenlines
inline constexpr Field kZeroBeforeDate{313, 1, Enc::kByte};
inline constexpr Field kDateFirst{314, 1, Enc::kByte};   // WWIV month (of the birthday)
inline constexpr Field kDateSecond{315, 1, Enc::kByte};  // WWIV day
inline constexpr Field kDateYear{316, 2, Enc::kInt16};   // WWIV year, as the full year
inline constexpr Field kAr{318, 1, Enc::kByte};          // WWIV ar, its low byte
inline constexpr Field kZeroAfterAr{319, 1, Enc::kByte};
inline constexpr Field kHasMailAddress{320, 1, Enc::kByte};  // 1 when kMailUser is above 0
inline constexpr Field kFlagLetters{324, 26, Enc::kText};
inline constexpr Field kSecurityLevel{350, 2, Enc::kInt16};  // WWIV sl
// The first word of the sl's entry in config.dat's level table, at most 9999.
inline constexpr Field kLevelLimit{358, 2, Enc::kInt16};
inline constexpr Field kZeroAfterLevelLimit{360, 2, Enc::kInt16};
inline constexpr Field kLogons{362, 4, Enc::kInt32};  // WWIV logons, sign-extended
inline constexpr Field kZeroAfterLogons{366, 4, Enc::kInt32};
inline constexpr int kMaxLevelLimit = 9999;
// The flag letters, by bit 0 of WWIV sysstatus.
inline constexpr char kFlagLettersSet[] = "     F       N            ";
inline constexpr char kFlagLettersClear[] = "             N            ";
inline constexpr Field kFields[] = {kUserName,    kRealName,
                                    kPhone,       kPassword,
                                    kUploadedK,   kDownloadedK,
                                    kMailUser,    kMailNode,
                                    kNotExempt,   kSysStatusLetter,
                                    kScreenLines, kZeroBeforeDate,
                                    kDateFirst,   kDateSecond,
                                    kDateYear,    kAr,
                                    kZeroAfterAr, kHasMailAddress,
                                    kFlagLetters, kSecurityLevel,
                                    kLevelLimit,  kZeroAfterLevelLimit,
                                    kLogons,      kZeroAfterLogons};
static_assert(FieldsFit(kFields, kSize), "a field of vbbs_user lies outside its record");
static_assert(FieldsApart(kFields), "two fields of vbbs_user share bytes");
}  // namespace vbbs_user

}  // namespace pelorin
