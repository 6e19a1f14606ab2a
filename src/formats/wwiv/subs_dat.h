// WWIV's subs.dat: one record per sub-board.
// Offsets 0-based, integers little-endian, texts end at their first NUL or fill the width.
#pragma once

#include <string_view>

#include "common/record.h"

namespace pelorin {

// One record of subs.dat, one per sub-board, in the board's order. WWIV (subboardrec) names the
// fields read name, filename, readsl, postsl, age, maxmsgs, ar and type.
namespace sub_board_record {
inline constexpr int kSize = 63;
inline constexpr Field kName{0, 41, Enc::kText};
inline constexpr Field kShortName{0, 40, Enc::kText};      // when kNetworkNumber is one
inline constexpr Field kNetworkNumber{40, 1, Enc::kByte};  // when bit 7 of the age byte is set
inline constexpr Field kStem{41, 9, Enc::kText};  // names the area's index and message file
inline constexpr Field kReadLevel{51, 1, Enc::kByte};
inline constexpr Field kPostLevel{52, 1, Enc::kByte};
inline constexpr Field kMinimumAge{54, 1, Enc::kByte};  // bit 7: kNumberedNameBit
inline constexpr Field kMaxMessages{55, 2, Enc::kInt16};
inline constexpr Field kRestrictions{57, 2, Enc::kUInt16};  // only the low byte is carried over
inline constexpr Field kNetSubType{61, 2, Enc::kUInt16};    // 0 for a local sub-board
inline constexpr Field kFields[] = {kName,       kStem,        kReadLevel,    kPostLevel,
                                    kMinimumAge, kMaxMessages, kRestrictions, kNetSubType};
// The other reading of the name's 41 bytes: 40 of name and a network number.
inline constexpr Field kNumberedName[] = {kShortName, kNetworkNumber};
static_assert(FieldsFit(kFields, kSize), "a field of sub_board_record lies outside its record");
static_assert(FieldsApart(kFields), "two fields of sub_board_record share bytes");
static_assert(FieldsApart(kNumberedName) && kShortName.width + kNetworkNumber.width == kName.width,
              "the numbered name reads the name's bytes");
// The bit of the age byte that marks the name's last byte as a network number; the age is the
// other seven.
inline constexpr int kNumberedNameBit = 7;
inline bool IsNumberedName(std::string_view rec) {
  return GetBit(rec, kMinimumAge, kNumberedNameBit);
}
inline int MinimumAge(std::string_view rec) {
  return static_cast<int>(GetInt(rec, kMinimumAge)) & ~(1 << kNumberedNameBit);
}
}  // namespace sub_board_record

}  // namespace pelorin
