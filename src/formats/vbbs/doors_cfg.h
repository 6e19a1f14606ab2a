// VBBS's doors.cfg: one record per door.
#pragma once

#include "common/record.h"

namespace pelorin {

namespace DoorsCfg {

// One record per WWIV chain, in chains.dat's order.
inline constexpr int kSize = 74;
inline constexpr Field Description{0, 32, Enc::kText};
inline constexpr Field Command{32, 32, Enc::kText};
inline constexpr Field Level{64, 2, Enc::kInt16};  // the chain's security level
inline constexpr Field TrailingSpaces{66, 8, Enc::kText};

inline constexpr Field kFields[] = {Description, Command, Level, TrailingSpaces};
static_assert(FieldsFit(kFields, kSize), "a field of DoorsCfg lies outside its record");
static_assert(FieldsApart(kFields), "two fields of DoorsCfg share bytes");
}  // namespace DoorsCfg

}  // namespace pelorin
