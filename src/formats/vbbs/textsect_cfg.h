// VBBS's textsect.cfg: one record per text section.
// Texts are padded with blanks; integers little-endian.
#pragma once

#include "common/record.h"

namespace pelorin {

// One record of VBBS's textsect.cfg.
namespace section_entry {
inline constexpr int kSize = 67;
inline constexpr Field kName{0, 32, Enc::kText};
inline constexpr Field kFolder{32, 32, Enc::kText};  // "GFILE001"...
inline constexpr Field kSecurity{64, 2, Enc::kInt16};
inline constexpr Field kBlank{66, 1, Enc::kText};
inline constexpr Field kFields[] = {kName, kFolder, kSecurity, kBlank};
static_assert(FieldsFit(kFields, kSize), "a field of section_entry lies outside its record");
static_assert(FieldsApart(kFields), "two fields of section_entry share bytes");
}  // namespace section_entry

}  // namespace pelorin
