// VBBS's database.cfg: one record per message database or file area.
// Texts are padded with blanks; integers little-endian.
#pragma once

#include "common/record.h"

namespace pelorin {

// One record of database.cfg. Message databases are kinds "E", "U" and "A"; file areas "F".
namespace database_record {
inline constexpr int kSize = 185;
inline constexpr Field kName{0, 8, Enc::kText};        // the database's file stem
inline constexpr Field kPath{8, 32, Enc::kText};       // "VNET0100", "UPLOADS", a file area's stem
inline constexpr Field kTitle{40, 32, Enc::kText};     // shown to callers
inline constexpr Field kMailFlag{72, 2, Enc::kInt16};  // 1 for the two mail databases
inline constexpr Field kNumber{74, 2, Enc::kInt16};    // kEmailNumber, kReceiptsNumber, else 0
inline constexpr Field kKind{76, 1, Enc::kText};       // "E", "U", "A" or "F"
inline constexpr Field kMaxItems{77, 2, Enc::kInt16};  // most messages (or files) kept
inline constexpr Field kReadLevel{79, 2, Enc::kInt16};
inline constexpr Field kPostLevel{81, 2, Enc::kInt16};
inline constexpr Field kRestrictions{83, 1, Enc::kByte};  // low byte of WWIV's flags word
inline constexpr Field kMinimumAge{84, 1, Enc::kByte};
inline constexpr Field kWwivnetSubType{85, 4, Enc::kInt32};
inline constexpr Field kNulsBetweenSubTypes{89, 32, Enc::kBytes};  // NUL bytes
inline constexpr Field kWwivlinkSubType{121, 4, Enc::kInt32};
inline constexpr Field kActive{125, 2, Enc::kInt16};         // 0 only for the return receipts
inline constexpr Field kTrailingNuls{127, 58, Enc::kBytes};  // NUL bytes
// The numbers (kNumber) of the two mail databases. Every converted letter carries the e-mail
// database's number in its header (database_entry::kMailNumber).
inline constexpr int kEmailNumber = 100;
inline constexpr int kReceiptsNumber = 101;
inline constexpr Field kFields[] = {kName,
                                    kPath,
                                    kTitle,
                                    kMailFlag,
                                    kNumber,
                                    kKind,
                                    kMaxItems,
                                    kReadLevel,
                                    kPostLevel,
                                    kRestrictions,
                                    kMinimumAge,
                                    kWwivnetSubType,
                                    kNulsBetweenSubTypes,
                                    kWwivlinkSubType,
                                    kActive,
                                    kTrailingNuls};
static_assert(FieldsFit(kFields, kSize), "a field of database_record lies outside its record");
static_assert(FieldsApart(kFields), "two fields of database_record share bytes");
}  // namespace database_record

}  // namespace pelorin
