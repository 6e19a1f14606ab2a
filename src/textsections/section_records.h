// The records of the text sections: WWIV's gfile.dat and .GFL lists, and VBBS's textsect.cfg and
// TEXTn.DAT lists. WWIV texts end at the first NUL or fill their width; VBBS texts are padded with
// blanks; integers little-endian.
#pragma once

#include "common/record.h"

namespace pelorin {

// One record of WWIV's gfile.dat.
namespace section_record {
inline constexpr int kSize = 56;
inline constexpr Field kName{0, 41, Enc::kText};
inline constexpr Field kFileName{41, 9, Enc::kText};  // .GFL stem and g-files subfolder
inline constexpr Field kSecurity{50, 1, Enc::kByte};
inline constexpr Field kFields[] = {kName, kFileName, kSecurity};
static_assert(FieldsFit(kFields, kSize), "a field of section_record lies outside its record");
static_assert(FieldsApart(kFields), "two fields of section_record share bytes");
}  // namespace section_record

// One record of a section's .GFL list.
namespace text_file_record {
inline constexpr int kSize = 98;
inline constexpr Field kDescription{0, 81, Enc::kText};
inline constexpr Field kFileName{81, 13, Enc::kText};  // blanks are dropped
inline constexpr Field kFields[] = {kDescription, kFileName};
static_assert(FieldsFit(kFields, kSize), "a field of text_file_record lies outside its record");
static_assert(FieldsApart(kFields), "two fields of text_file_record share bytes");
}  // namespace text_file_record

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
