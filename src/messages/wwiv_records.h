// The WWIV records the message conversion reads: the sub-board list and the message indexes.
// Offsets 0-based, integers little-endian, texts end at their first NUL or fill the width.
#pragma once

#include "common/record.h"

namespace pelorin {

// One record of subs.dat, one per sub-board, in the board's order.
namespace sub_board_record {
inline constexpr int kSize = 63;
inline constexpr Field kName{0, 41, Enc::kText};
inline constexpr Field kShortName{0, 40, Enc::kText};      // when kNetworkNumber is one
inline constexpr Field kNetworkNumber{40, 1, Enc::kByte};  // when bit 7 of the age byte is set
inline constexpr Field kStem{41, 9, Enc::kText};  // names the area's index and message file
inline constexpr Field kReadLevel{51, 1, Enc::kByte};
inline constexpr Field kPostLevel{52, 1, Enc::kByte};
inline constexpr Field kMinimumAge{54, 1, Enc::kByte};  // bit 7: see kNetworkNumber
inline constexpr Field kMaxMessages{55, 2, Enc::kInt16};
inline constexpr Field kRestrictions{57, 2, Enc::kUInt16};  // only the low byte is carried over
inline constexpr Field kNetSubType{61, 2, Enc::kUInt16};    // 0 for a local sub-board
inline constexpr Field kFields[] = {kName,       kStem,        kReadLevel,    kPostLevel,
                                    kMinimumAge, kMaxMessages, kRestrictions, kNetSubType};
// The other reading of the name's 41 bytes: 40 of name and a network number.
inline constexpr Field kNumberedName[] = {kShortName, kNetworkNumber};
static_assert(FieldsFit(kFields, kSize), "a field of sub_board_record lies outside its record");
static_assert(FieldsApart(kFields), "two fields of sub_board_record share bytes");
static_assert(FieldsApart(kNumberedName) && kShortName.width + kNetworkNumber.width == kName.width,
              "the numbered name reads the name's bytes");
}  // namespace sub_board_record

// One record of a message index: a sub-board's .SUB (after its header record) or EMAIL.DAT.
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

// The header record that starts a .SUB index.
namespace sub_index_header {
inline constexpr int kSize = 100;
inline constexpr Field kPostCount{85, 2, Enc::kUInt16};  // live posts; later records are stale
inline constexpr Field kFields[] = {kPostCount};
static_assert(FieldsFit(kFields, kSize), "a field of sub_index_header lies outside its record");
static_assert(FieldsApart(kFields), "two fields of sub_index_header share bytes");
}  // namespace sub_index_header

// The block file of an area: sections of a link table and 2048 blocks of 512 bytes each.
namespace block_file {
inline constexpr int kBlockSize = 512;
inline constexpr int kBlocksPerSection = 2048;
inline constexpr int kTableSize = 2 * kBlocksPerSection;  // one 16-bit link per block
inline constexpr std::int64_t kSectionSize =
    kTableSize + std::int64_t{kBlockSize} * kBlocksPerSection;
}  // namespace block_file

}  // namespace pelorin
