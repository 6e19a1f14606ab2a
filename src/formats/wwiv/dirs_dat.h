// WWIV's dirs.dat: one record per file area.
// Texts end at the first NUL or fill their width; integers little-endian.
#pragma once

#include "common/record.h"

namespace pelorin {

// One record of dirs.dat. WWIV (directoryrec) names the fields read name, filename, dpath, dsl,
// age, dar and maxfiles.
namespace directory_record {
inline constexpr int kSize = 141;
inline constexpr Field kName{0, 41, Enc::kText};
inline constexpr Field kFileName{41, 9, Enc::kText};  // listing stem, database and folder name
inline constexpr Field kPath{50, 81, Enc::kText};     // absolute, or relative to the WWIV folder
inline constexpr Field kSecurity{131, 1, Enc::kByte};
inline constexpr Field kMinimumAge{132, 1, Enc::kByte};
inline constexpr Field kRestrictions{133, 2, Enc::kInt16};  // only the low byte is carried over
inline constexpr Field kMaxFiles{135, 2, Enc::kInt16};
inline constexpr Field kFields[] = {kName,       kFileName,     kPath,    kSecurity,
                                    kMinimumAge, kRestrictions, kMaxFiles};
static_assert(FieldsFit(kFields, kSize), "a field of directory_record lies outside its record");
static_assert(FieldsApart(kFields), "two fields of directory_record share bytes");
}  // namespace directory_record

}  // namespace pelorin
