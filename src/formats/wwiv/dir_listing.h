// WWIV's .DIR listing of a file area: a header record, then one per file.
// Texts end at the first NUL or fill their width; integers little-endian.
#pragma once

#include "common/record.h"

namespace pelorin {

// One record of an area's .DIR listing. Record 0 is the header, which holds the live file count;
// WWIV never shortens the file, so records beyond the count are deleted files. WWIV (uploadsrec)
// names the fields read filename, description, date, upby, numdloads, ownersys, ownerusr and
// numbytes (the live count in the header).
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

}  // namespace pelorin
