// WWIV's .GFL list of a text section: one record per text file.
// WWIV texts end at the first NUL or fill their width. Integers little-endian.
#pragma once

#include "common/record.h"

namespace pelorin {

// One record of a section's .GFL list. WWIV (gfilerec) names the fields read description and
// filename.
namespace text_file_record {
inline constexpr int kSize = 98;
inline constexpr Field kDescription{0, 81, Enc::kText};
inline constexpr Field kFileName{81, 13, Enc::kText};  // blanks are dropped
inline constexpr Field kFields[] = {kDescription, kFileName};
static_assert(FieldsFit(kFields, kSize), "a field of text_file_record lies outside its record");
static_assert(FieldsApart(kFields), "two fields of text_file_record share bytes");
}  // namespace text_file_record

}  // namespace pelorin
