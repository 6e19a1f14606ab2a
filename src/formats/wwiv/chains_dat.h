// WWIV's chains.dat: one record per door (chain).
#pragma once

#include "common/record.h"

namespace pelorin {

namespace ChainsDat {

// WWIV's own names for the fields (chainfilerec) are in the comments.
inline constexpr int kSize = 166;
inline constexpr Field FileName{0, 81, Enc::kText};      // filename: the command that runs it
inline constexpr Field Description{81, 81, Enc::kText};  // description
inline constexpr Field Level{162, 1, Enc::kByte};        // sl: the chain's security level

inline constexpr Field kFields[] = {FileName, Description, Level};
static_assert(FieldsFit(kFields, kSize), "a field of ChainsDat lies outside its record");
static_assert(FieldsApart(kFields), "two fields of ChainsDat share bytes");
}  // namespace ChainsDat

}  // namespace pelorin
