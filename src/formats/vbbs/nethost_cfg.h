// VBBS's nethost.cfg: the network host the board calls.
#pragma once

#include "common/record.h"

namespace pelorin {

namespace NetHostCfg {

inline constexpr int kSize = 194;
inline constexpr Field StartTime{0, 5, Enc::kText};
inline constexpr Field EndTime{5, 5, Enc::kText};
inline constexpr Field Word10{10, 2, Enc::kInt16};
inline constexpr Field Word12{12, 2, Enc::kInt16};
inline constexpr Field Word14{14, 2, Enc::kInt16};
inline constexpr Field HubPhone{16, 32, Enc::kText};
inline constexpr Field Blanks48{48, 12, Enc::kText};
// The WWIVnet connection.
inline constexpr Field NetNode{60, 2, Enc::kUInt16};  // as WWIV has it: up to 65535
inline constexpr Field NetHost{62, 2, Enc::kInt16};
inline constexpr Field Blanks64{64, 12, Enc::kText};
inline constexpr Field NetDataDir{76, 32, Enc::kText};
inline constexpr Field Blanks108{108, 12, Enc::kText};
inline constexpr Field Word120{120, 2, Enc::kInt16};
inline constexpr Field Byte122{122, 1, Enc::kByte};
inline constexpr Field Nuls123{123, 20, Enc::kBytes};
inline constexpr Field Word143{143, 2, Enc::kInt16};
inline constexpr Field Nuls145{145, 12, Enc::kBytes};
inline constexpr Field Word157{157, 2, Enc::kInt16};
inline constexpr Field Letter159{159, 1, Enc::kText};
// The WWIVlink connection.
inline constexpr Field LinkNode{160, 2, Enc::kUInt16};
inline constexpr Field LinkDataDir{162, 32, Enc::kText};

inline constexpr Field kFields[] = {
    StartTime, EndTime, Word10,   Word12,     Word14,    HubPhone, Blanks48,
    NetNode,   NetHost, Blanks64, NetDataDir, Blanks108, Word120,  Byte122,
    Nuls123,   Word143, Nuls145,  Word157,    Letter159, LinkNode, LinkDataDir};
static_assert(FieldsFit(kFields, kSize), "a field of NetHostCfg lies outside its record");
static_assert(FieldsApart(kFields), "two fields of NetHostCfg share bytes");
}  // namespace NetHostCfg

}  // namespace pelorin
