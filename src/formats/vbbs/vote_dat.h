// VBBS's VOTEn.DAT: the users' choices for question n.
// WWIV texts end at the first NUL or fill their width; VBBS texts are padded with blanks;
// integers little-endian.
#pragma once

#include "common/record.h"

namespace pelorin {

// A VBBS vote file VOTEn.DAT: one 16-bit choice per user.
namespace vote_entry {
inline constexpr int kSize = 2;
inline constexpr Field kChoice{0, 2, Enc::kInt16};
inline constexpr Field kFields[] = {kChoice};
static_assert(FieldsFit(kFields, kSize), "a field of vote_entry lies outside its record");
}  // namespace vote_entry

}  // namespace pelorin
