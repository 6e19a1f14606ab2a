// VBBS's database .DAT file: one header per message (or per file in a file area).
// Texts are padded with blanks; integers little-endian.
#pragma once

#include "common/record.h"

namespace pelorin {

// One header of a database's .DAT file: a message, or a file entry in a file area. The text it
// belongs to lies in the .BIN file at a 1-based position with a length.
namespace database_entry {
inline constexpr int kSize = 181;
inline constexpr Field kSenderUser{0, 4, Enc::kInt32};     // a file's uploader
inline constexpr Field kRecipientUser{4, 4, Enc::kInt32};  // e-mail only, else 0
inline constexpr Field kSenderName{8, 16, Enc::kText};
inline constexpr Field kSpacesAfterSenderName{24, 16, Enc::kText};       // blanks
inline constexpr Field kOriginNode{40, 2, Enc::kInt16};                  // a mapped node number
inline constexpr Field kDestinationNode{42, 2, Enc::kInt16};             // e-mail only, else 0
inline constexpr Field kSpacesAfterDestinationNode{44, 16, Enc::kText};  // blanks
inline constexpr Field kTitle{60, 64, Enc::kText};                       // a file's description
inline constexpr Field kZeroAfterTitle{124, 2, Enc::kInt16};
inline constexpr Field kDate{126, 16, Enc::kText};  // "Www Mmm dd yyyy", or an upload date
inline constexpr Field kTime{142, 5, Enc::kText};   // "hh:mm"; blanks for a file
inline constexpr Field kZeroAfterTime{147, 2, Enc::kInt16};
inline constexpr Field kFileSize{149, 4, Enc::kInt32};     // 0 for a message
inline constexpr Field kFileName{153, 12, Enc::kText};     // blanks for a message
inline constexpr Field kNetworkCode{165, 2, Enc::kInt16};  // 2 WWIVnet, 4 WWIVlink; 1 for a file
inline constexpr Field kDownloads{167, 4, Enc::kInt32};    // 0 for a message
inline constexpr Field kMailNumber{171, 2,
                                   Enc::kInt16};  // the e-mail database's number there, else 0
inline constexpr Field kTextPosition{173, 4, Enc::kInt32};  // 1-based, in the .BIN file
inline constexpr Field kTextLength{177, 4, Enc::kInt32};
// kNetworkCode of every file entry.
inline constexpr int kFileCode = 1;
inline constexpr Field kFields[] = {kSenderUser,
                                    kRecipientUser,
                                    kSenderName,
                                    kSpacesAfterSenderName,
                                    kOriginNode,
                                    kDestinationNode,
                                    kSpacesAfterDestinationNode,
                                    kTitle,
                                    kZeroAfterTitle,
                                    kDate,
                                    kTime,
                                    kZeroAfterTime,
                                    kFileSize,
                                    kFileName,
                                    kNetworkCode,
                                    kDownloads,
                                    kMailNumber,
                                    kTextPosition,
                                    kTextLength};
static_assert(FieldsFit(kFields, kSize), "a field of database_entry lies outside its record");
static_assert(FieldsApart(kFields), "two fields of database_entry share bytes");
}  // namespace database_entry

}  // namespace pelorin
