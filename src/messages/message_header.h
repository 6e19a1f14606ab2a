// The two VBBS database records: the 185-byte entry of database.cfg (one per database) and the
// 181-byte header of a database's .DAT file (one per message, or per file in a file area). Texts
// are padded with blanks; integers little-endian.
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
inline constexpr Field kNumber{74, 2, Enc::kInt16};    // 100 e-mail, 101 receipts, else 0
inline constexpr Field kKind{76, 1, Enc::kText};       // "E", "U", "A" or "F"
inline constexpr Field kMaxItems{77, 2, Enc::kInt16};  // most messages (or files) kept
inline constexpr Field kReadLevel{79, 2, Enc::kInt16};
inline constexpr Field kPostLevel{81, 2, Enc::kInt16};
inline constexpr Field kRestrictions{83, 1, Enc::kByte};  // low byte of WWIV's flags word
inline constexpr Field kMinimumAge{84, 1, Enc::kByte};
inline constexpr Field kWwivnetSubType{85, 4, Enc::kInt32};
inline constexpr Field kGap89{89, 32, Enc::kBytes};  // NUL bytes
inline constexpr Field kWwivlinkSubType{121, 4, Enc::kInt32};
inline constexpr Field kActive{125, 2, Enc::kInt16};   // 0 only for the return receipts
inline constexpr Field kGap127{127, 58, Enc::kBytes};  // NUL bytes
inline constexpr Field kFields[] = {
    kName,      kPath,      kTitle,        kMailFlag,   kNumber,         kKind,  kMaxItems,
    kReadLevel, kPostLevel, kRestrictions, kMinimumAge, kWwivnetSubType, kGap89, kWwivlinkSubType,
    kActive,    kGap127};
static_assert(FieldsFit(kFields, kSize), "a field of database_record lies outside its record");
static_assert(FieldsApart(kFields), "two fields of database_record share bytes");
}  // namespace database_record

// One header of a database's .DAT file: a message, or a file entry in a file area. The text it
// belongs to lies in the .BIN file at a 1-based position with a length.
namespace message_header {
inline constexpr int kSize = 181;
inline constexpr Field kSenderUser{0, 4, Enc::kInt32};     // a file's uploader
inline constexpr Field kRecipientUser{4, 4, Enc::kInt32};  // e-mail only, else 0
inline constexpr Field kSenderName{8, 16, Enc::kText};
inline constexpr Field kBlank24{24, 16, Enc::kText};          // blanks
inline constexpr Field kOriginNode{40, 2, Enc::kInt16};       // a mapped node number
inline constexpr Field kDestinationNode{42, 2, Enc::kInt16};  // e-mail only, else 0
inline constexpr Field kBlank44{44, 16, Enc::kText};          // blanks
inline constexpr Field kTitle{60, 64, Enc::kText};            // a file's description
inline constexpr Field kZero124{124, 2, Enc::kInt16};
inline constexpr Field kDate{126, 16, Enc::kText};  // "Www Mmm dd yyyy", or an upload date
inline constexpr Field kTime{142, 5, Enc::kText};   // "hh:mm"; blanks for a file
inline constexpr Field kZero147{147, 2, Enc::kInt16};
inline constexpr Field kFileSize{149, 4, Enc::kInt32};      // 0 for a message
inline constexpr Field kFileName{153, 12, Enc::kText};      // blanks for a message
inline constexpr Field kNetworkCode{165, 2, Enc::kInt16};   // 2 WWIVnet, 4 WWIVlink; 1 for a file
inline constexpr Field kDownloads{167, 4, Enc::kInt32};     // 0 for a message
inline constexpr Field kMailNumber{171, 2, Enc::kInt16};    // 100 in the e-mail database, else 0
inline constexpr Field kTextPosition{173, 4, Enc::kInt32};  // 1-based, in the .BIN file
inline constexpr Field kTextLength{177, 4, Enc::kInt32};
inline constexpr Field kFields[] = {
    kSenderUser, kRecipientUser, kSenderName,  kBlank24,   kOriginNode, kDestinationNode,
    kBlank44,    kTitle,         kZero124,     kDate,      kTime,       kZero147,
    kFileSize,   kFileName,      kNetworkCode, kDownloads, kMailNumber, kTextPosition,
    kTextLength};
static_assert(FieldsFit(kFields, kSize), "a field of message_header lies outside its record");
static_assert(FieldsApart(kFields), "two fields of message_header share bytes");
}  // namespace message_header

}  // namespace pelorin
