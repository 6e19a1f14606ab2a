// VBBS's nethost.cfg: the network host the board calls.
#pragma once

#include "common/record.h"

namespace pelorin {

namespace NetHostCfg {

// One record: the board's connection to its network, in the block of WWIVnet or of WWIVlink,
// with the hub's number. The other fields hold fixed starting values of the VBBS distribution;
// what VBBS makes of most of them is not known, so they are named for what they hold or for the
// named field they follow.
inline constexpr int kSize = 194;
inline constexpr Field StartTime{0, 5, Enc::kText};
inline constexpr Field EndTime{5, 5, Enc::kText};
// The three 16-bit words after the two times, n from 1.
constexpr Field WordAfterTimes(int n) {
  return Field{10 + 2 * (n - 1), 2, Enc::kInt16};
}
inline constexpr Field HubPhone{16, 32, Enc::kText};
inline constexpr Field SpacesAfterHubPhone{48, 12, Enc::kText};
// The WWIVnet connection.
inline constexpr Field NetNode{60, 2, Enc::kUInt16};  // as WWIV has it: up to 65535
inline constexpr Field NetHost{62, 2, Enc::kInt16};
inline constexpr Field SpacesAfterNetHost{64, 12, Enc::kText};
inline constexpr Field NetDataDir{76, 32, Enc::kText};
inline constexpr Field SpacesAfterNetDataDir{108, 12, Enc::kText};
// Between the two connections: NUL bytes, a word, NUL bytes and a letter.
inline constexpr Field NulsAfterNetDataDir{120, 23, Enc::kBytes};
inline constexpr Field StartValue{143, 2, Enc::kInt16};  // MainCfg::kStartValue
inline constexpr Field NulsAfterStartValue{145, 14, Enc::kBytes};
inline constexpr Field LetterBeforeLink{159, 1, Enc::kText};
// The WWIVlink connection.
inline constexpr Field LinkNode{160, 2, Enc::kUInt16};
inline constexpr Field LinkDataDir{162, 32, Enc::kText};

inline constexpr Field kFields[] = {StartTime,           EndTime,           WordAfterTimes(1),
                                    WordAfterTimes(2),   WordAfterTimes(3), HubPhone,
                                    SpacesAfterHubPhone, NetNode,           NetHost,
                                    SpacesAfterNetHost,  NetDataDir,        SpacesAfterNetDataDir,
                                    NulsAfterNetDataDir, StartValue,        NulsAfterStartValue,
                                    LetterBeforeLink,    LinkNode,          LinkDataDir};
static_assert(FieldsFit(kFields, kSize), "a field of NetHostCfg lies outside its record");
static_assert(FieldsApart(kFields), "two fields of NetHostCfg share bytes");
static_assert(WordAfterTimes(3).offset + 2 == HubPhone.offset, "three words lie before the hub");
}  // namespace NetHostCfg

}  // namespace pelorin
