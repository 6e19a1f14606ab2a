// WWIV's message indexes: a sub-board's .SUB (a header record, then one per message) and
// EMAIL.DAT.
// Offsets 0-based, integers little-endian, texts end at their first NUL or fill the width.
#pragma once

#include "common/record.h"

namespace pelorin {

// One record of a message index: a sub-board's .SUB (after its header record) or EMAIL.DAT.
// WWIV (postrec, mailrec) names the fields read title, anony, tosys, touser, storage_type and
// stored_as.
namespace index_record {
inline constexpr int kSize = 100;
inline constexpr Field kTitle{0, 81, Enc::kText};
inline constexpr Field kAnonymous{81, 1, Enc::kByte};       // any of the low four bits: anonymous
inline constexpr Field kRecipientNode{87, 2, Enc::kInt16};  // e-mail; 0 is this board
inline constexpr Field kRecipientUser{89, 2, Enc::kInt16};  // e-mail
inline constexpr Field kStorageKind{95, 1, Enc::kByte};     // 2: block file; else a file of its own
inline constexpr Field kStorageRef{96, 4, Enc::kInt32};     // first block, or the file's number
inline constexpr int kBlockStorage = 2;
inline constexpr Field kFields[] = {kTitle,         kAnonymous,   kRecipientNode,
                                    kRecipientUser, kStorageKind, kStorageRef};
static_assert(FieldsFit(kFields, kSize), "a field of index_record lies outside its record");
static_assert(FieldsApart(kFields), "two fields of index_record share bytes");
}  // namespace index_record

// The header record that starts a .SUB index; the post count lies where a post has fromuser.
namespace sub_index_header {
inline constexpr int kSize = 100;
inline constexpr Field kPostCount{85, 2, Enc::kUInt16};  // live posts; later records are stale
inline constexpr Field kFields[] = {kPostCount};
static_assert(FieldsFit(kFields, kSize), "a field of sub_index_header lies outside its record");
static_assert(FieldsApart(kFields), "two fields of sub_index_header share bytes");
}  // namespace sub_index_header

}  // namespace pelorin
