// The WWIV records of the file areas: dirs.dat (one per area), the area's .DIR listing (a header,
// then one per file) and the heads of the blocks of its .EXT file. WWIV texts end at the first NUL
// or fill their width; integers little-endian.
#pragma once

#include "common/record.h"

namespace pelorin {

// One record of dirs.dat.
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

// One record of an area's .DIR listing. Record 0 is the header, which holds the live file count;
// WWIV never shortens the file, so records beyond the count are deleted files.
namespace listing_record {
inline constexpr int kSize = 144;
inline constexpr Field kFileName{0, 13, Enc::kText};  // "TOOLS   .ZIP": blanks are dropped
inline constexpr Field kDescription{13, 59, Enc::kText};
inline constexpr Field kUploadDate{72, 9, Enc::kText};
inline constexpr Field kUploader{81, 46, Enc::kText};  // name, " #", user number
inline constexpr Field kDownloads{128, 2, Enc::kInt16};
inline constexpr Field kUploaderNode{130, 2, Enc::kInt16};
inline constexpr Field kUploaderUser{132, 2, Enc::kInt16};
inline constexpr Field kFileSize{140, 4, Enc::kInt32};
inline constexpr Field kLiveCount{140, 4, Enc::kInt32};  // in the header record
inline constexpr Field kFields[] = {kFileName,  kDescription,  kUploadDate,   kUploader,
                                    kDownloads, kUploaderNode, kUploaderUser, kFileSize};
inline constexpr Field kHeaderFields[] = {kLiveCount};
static_assert(FieldsFit(kFields, kSize), "a field of listing_record lies outside its record");
static_assert(FieldsApart(kFields), "two fields of listing_record share bytes");
static_assert(FieldsFit(kHeaderFields, kSize), "the live count lies outside the header record");
}  // namespace listing_record

// The head of one block of an area's .EXT file; the text of `kLength` bytes follows it.
namespace ext_head {
inline constexpr int kSize = 15;
inline constexpr Field kFileName{0, 13, Enc::kText};  // blanks are dropped
inline constexpr Field kLength{13, 2, Enc::kInt16};
inline constexpr Field kFields[] = {kFileName, kLength};
static_assert(FieldsFit(kFields, kSize), "a field of ext_head lies outside its record");
static_assert(FieldsApart(kFields), "two fields of ext_head share bytes");
}  // namespace ext_head

}  // namespace pelorin
