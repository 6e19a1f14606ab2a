// WWIV's chains.dat: one record per door (chain).
#pragma once

#include "common/record.h"

namespace pelorin {

namespace ChainsDat {

inline constexpr int kSize = 166;
inline constexpr Field FileName{0, 81, Enc::kText};
inline constexpr Field Description{81, 81, Enc::kText};
inline constexpr Field Level{162, 1, Enc::kByte};

inline constexpr Field kFields[] = {FileName, Description, Level};
static_assert(FieldsFit(kFields, kSize), "a field of ChainsDat lies outside its record");
static_assert(FieldsApart(kFields), "two fields of ChainsDat share bytes");
}  // namespace ChainsDat

}  // namespace pelorin
