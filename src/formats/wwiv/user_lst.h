// WWIV's user.lst: one record per user.
// WWIV texts end at the first NUL or fill their width; VBBS texts are padded with blanks;
// integers little-endian.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/record.h"

namespace pelorin {

// A WWIV user.lst record. Record 0 holds no user. Boards before WWIV 4.22 write 700- or 832-byte
// records; from 4.22 on they write 1024 bytes or more, with most fields moved. Both layouts name
// the same fields, so the conversion reads either through one table.
namespace wwiv_user {
inline constexpr int kSize = 700;
inline constexpr int kLongSize = 832;
inline constexpr int kNewLayoutSize = 1024;  // this long or longer: the 4.22+ layout

struct Layout {
  Field kName;
  Field kRealName;
  Field kPhone;
  Field kPassword;
  Field kScreenLines;
  Field kSecurityLevel;
  Field kExempt;     // bit 0 used
  Field kFirstVote;  // one byte per voting.dat slot from here on, slot 1 first
  Field kMailUser;
  Field kMailNode;
  Field kAr;  // low byte of a 16-bit word
  Field kLogons;
  Field kUploadK;
  Field kDownloadK;
  Field kSysStatus;  // bit 0 used
  Field kBirthMonth;
  Field kBirthDay;
  Field kBirthYear;  // year less 1900
};

inline constexpr Layout kOldLayout{
    .kName{0, 31, Enc::kText},
    .kRealName{31, 21, Enc::kText},
    .kPhone{59, 13, Enc::kText},
    .kPassword{72, 9, Enc::kText},
    .kScreenLines{390, 1, Enc::kByte},
    .kSecurityLevel{391, 1, Enc::kByte},
    .kExempt{393, 1, Enc::kByte},
    .kFirstVote{402, 1, Enc::kByte},
    .kMailUser{430, 2, Enc::kInt16},
    .kMailNode{432, 2, Enc::kInt16},
    .kAr{444, 1, Enc::kByte},
    .kLogons{458, 2, Enc::kInt16},
    .kUploadK{464, 4, Enc::kInt32},
    .kDownloadK{468, 4, Enc::kInt32},
    .kSysStatus{620, 1, Enc::kByte},
    .kBirthMonth{656, 1, Enc::kByte},
    .kBirthDay{657, 1, Enc::kByte},
    .kBirthYear{658, 1, Enc::kByte},
};

inline constexpr Layout kNewLayout{
    .kName{0, 31, Enc::kText},
    .kRealName{31, 21, Enc::kText},
    .kPhone{59, 13, Enc::kText},
    .kPassword{165, 9, Enc::kText},
    .kScreenLines{581, 1, Enc::kByte},
    .kSecurityLevel{584, 1, Enc::kByte},
    .kExempt{586, 1, Enc::kByte},
    .kFirstVote{607, 1, Enc::kByte},
    .kMailUser{688, 2, Enc::kInt16},
    .kMailNode{690, 2, Enc::kInt16},
    .kAr{706, 1, Enc::kByte},
    .kLogons{720, 2, Enc::kInt16},
    .kUploadK{788, 4, Enc::kInt32},
    .kDownloadK{792, 4, Enc::kInt32},
    .kSysStatus{800, 1, Enc::kByte},
    .kBirthMonth{630, 1, Enc::kByte},
    .kBirthDay{631, 1, Enc::kByte},
    .kBirthYear{632, 1, Enc::kByte},
};

// The 4.22+ layout's `inact` byte: bit 0 set, WWIV has deleted the user (its name is gone from
// NAMES.LST; name and password stay in the record); bit 1 set, the user is inactive, still a user.
// The early layout has no byte known to mark a deleted user.
inline constexpr Field kNewInactive{576, 1, Enc::kByte};
inline constexpr int kDeletedBit = 0x01;

// The layout of records `record_length` bytes long (a stride chosen by UserRecordLength).
constexpr const Layout& LayoutFor(int record_length) {
  return record_length >= kNewLayoutSize ? kNewLayout : kOldLayout;
}

// A WWIV board has 20 questions, so a user record has 20 choice bytes.
inline constexpr std::int64_t kVoteSlots = 20;

// A layout's fields, its 20 choice bytes among them, lie apart inside its smallest record.
constexpr bool LayoutFits(const Layout& l, int size) {
  const Field votes{l.kFirstVote.offset, static_cast<int>(kVoteSlots), Enc::kBytes};
  const Field fields[] = {
      l.kName,    l.kRealName,  l.kPhone,     l.kPassword,   l.kScreenLines, l.kSecurityLevel,
      l.kExempt,  votes,        l.kMailUser,  l.kMailNode,   l.kAr,          l.kLogons,
      l.kUploadK, l.kDownloadK, l.kSysStatus, l.kBirthMonth, l.kBirthDay,    l.kBirthYear};
  return FieldsFit(fields, size) && FieldsApart(fields);
}
static_assert(LayoutFits(kOldLayout, kSize),
              "a field of the early user layout lies outside 700 bytes or shares bytes");
static_assert(LayoutFits(kNewLayout, kNewLayoutSize),
              "a field of the 4.22+ user layout lies outside 1024 bytes or shares bytes");
constexpr bool InactiveApart(const Layout& l) {
  const Field votes{l.kFirstVote.offset, static_cast<int>(kVoteSlots), Enc::kBytes};
  const Field fields[] = {l.kName,        l.kRealName,      l.kPhone,     l.kPassword,
                          l.kScreenLines, l.kSecurityLevel, l.kExempt,    votes,
                          l.kMailUser,    l.kMailNode,      l.kAr,        l.kLogons,
                          l.kUploadK,     l.kDownloadK,     l.kSysStatus, l.kBirthMonth,
                          l.kBirthDay,    l.kBirthYear,     kNewInactive};
  return FieldsApart(fields);
}
static_assert(InactiveApart(kNewLayout), "the inact byte shares bytes with a user field");
// Whether a record `record_length` bytes long is of a user WWIV deleted.
constexpr bool IsDeleted(std::string_view rec, int record_length) {
  return record_length >= kNewLayoutSize &&
         (static_cast<unsigned char>(rec[kNewInactive.offset]) & kDeletedBit) != 0;
}
// The user's choice for the question in voting.dat slot `slot` (1-based).
constexpr std::int64_t VoteOffset(const Layout& layout, std::int64_t slot) {
  return layout.kFirstVote.offset + (slot - 1);
}
}  // namespace wwiv_user

}  // namespace pelorin
