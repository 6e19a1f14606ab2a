// WWIV's gfile.dat: one record per text section.
// WWIV texts end at the first NUL or fill their width. Integers little-endian.
#pragma once

#include "common/record.h"

namespace pelorin {

// One record of WWIV's gfile.dat. WWIV (gfiledirrec) names the fields read name, filename and sl.
namespace section_record {
inline constexpr int kSize = 56;
inline constexpr Field kName{0, 41, Enc::kText};
inline constexpr Field kFileName{41, 9, Enc::kText};  // .GFL stem and g-files subfolder
inline constexpr Field kSecurity{50, 1, Enc::kByte};
inline constexpr Field kFields[] = {kName, kFileName, kSecurity};
static_assert(FieldsFit(kFields, kSize), "a field of section_record lies outside its record");
static_assert(FieldsApart(kFields), "two fields of section_record share bytes");
}  // namespace section_record

}  // namespace pelorin
