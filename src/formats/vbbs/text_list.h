// VBBS's TEXTn.DAT list of a text section, in the DATA folder.
// Texts are padded with blanks; integers little-endian.
#pragma once

#include "common/record.h"

namespace pelorin {

// One record of a section's TEXTn.DAT list in VBBS's DATA folder.
namespace text_list_entry {
inline constexpr int kSize = 44;
inline constexpr Field kDescription{0, 32, Enc::kText};
inline constexpr Field kFileName{32, 12, Enc::kText};
inline constexpr Field kFields[] = {kDescription, kFileName};
static_assert(FieldsFit(kFields, kSize), "a field of text_list_entry lies outside its record");
static_assert(FieldsApart(kFields), "two fields of text_list_entry share bytes");
}  // namespace text_list_entry

}  // namespace pelorin
