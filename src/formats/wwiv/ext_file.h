// WWIV's .EXT file of a file area: extended descriptions in blocks.
// Texts end at the first NUL or fill their width; integers little-endian.
#pragma once

#include "common/record.h"

namespace pelorin {

// The head of one block of an area's .EXT file; the text of `kLength` bytes follows it.
// WWIV calls the head ext_desc_type.
namespace ext_head {
inline constexpr int kSize = 15;
inline constexpr Field kFileName{0, 13, Enc::kText};  // name; blanks are dropped
inline constexpr Field kLength{13, 2, Enc::kInt16};   // len
inline constexpr Field kFields[] = {kFileName, kLength};
static_assert(FieldsFit(kFields, kSize), "a field of ext_head lies outside its record");
static_assert(FieldsApart(kFields), "two fields of ext_head share bytes");
}  // namespace ext_head

}  // namespace pelorin
