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

// The fields by WWIV's own names for them (userrec in its vardec.h).
struct Layout {
  Field name;         // the log-on name, upper case
  Field realname;     // the user's real name
  Field phone;        // voice phone number
  Field pw;           // password
  Field screenlines;  // lines on the user's screen
  Field sl;           // security level: an index into config.dat's level table
  Field exempt;       // exemption flags; bit 0 (ratio exempt) used
  Field votes;        // one byte per voting.dat slot from here on, slot 1 first
  Field forwardusr;   // mail forwarded to this user number ...
  Field forwardsys;   // ... on this network node
  Field ar;           // area-restriction flags: the low byte of a 16-bit word
  Field logons;       // times the user has logged on
  Field uk;           // kilobytes uploaded
  Field dk;           // kilobytes downloaded
  Field sysstatus;    // status flags; bit 0 used
  Field month;        // birthday: month,
  Field day;          // day,
  Field year;         // and year less 1900
};

inline constexpr Layout kOldLayout{
    .name{0, 31, Enc::kText},
    .realname{31, 21, Enc::kText},
    .phone{59, 13, Enc::kText},
    .pw{72, 9, Enc::kText},
    .screenlines{390, 1, Enc::kByte},
    .sl{391, 1, Enc::kByte},
    .exempt{393, 1, Enc::kByte},
    .votes{402, 1, Enc::kByte},
    .forwardusr{430, 2, Enc::kInt16},
    .forwardsys{432, 2, Enc::kInt16},
    .ar{444, 1, Enc::kByte},
    .logons{458, 2, Enc::kInt16},
    .uk{464, 4, Enc::kInt32},
    .dk{468, 4, Enc::kInt32},
    .sysstatus{620, 1, Enc::kByte},
    .month{656, 1, Enc::kByte},
    .day{657, 1, Enc::kByte},
    .year{658, 1, Enc::kByte},
};

inline constexpr Layout kNewLayout{
    .name{0, 31, Enc::kText},
    .realname{31, 21, Enc::kText},
    .phone{59, 13, Enc::kText},
    .pw{165, 9, Enc::kText},
    .screenlines{581, 1, Enc::kByte},
    .sl{584, 1, Enc::kByte},
    .exempt{586, 1, Enc::kByte},
    .votes{607, 1, Enc::kByte},
    .forwardusr{688, 2, Enc::kInt16},
    .forwardsys{690, 2, Enc::kInt16},
    .ar{706, 1, Enc::kByte},
    .logons{720, 2, Enc::kInt16},
    .uk{788, 4, Enc::kInt32},
    .dk{792, 4, Enc::kInt32},
    .sysstatus{800, 1, Enc::kByte},
    .month{630, 1, Enc::kByte},
    .day{631, 1, Enc::kByte},
    .year{632, 1, Enc::kByte},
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
  const Field votes{l.votes.offset, static_cast<int>(kVoteSlots), Enc::kBytes};
  const Field fields[] = {l.name,   l.realname, l.phone,      l.pw,         l.screenlines, l.sl,
                          l.exempt, votes,      l.forwardusr, l.forwardsys, l.ar,          l.logons,
                          l.uk,     l.dk,       l.sysstatus,  l.month,      l.day,         l.year};
  return FieldsFit(fields, size) && FieldsApart(fields);
}
static_assert(LayoutFits(kOldLayout, kSize),
              "a field of the early user layout lies outside 700 bytes or shares bytes");
static_assert(LayoutFits(kNewLayout, kNewLayoutSize),
              "a field of the 4.22+ user layout lies outside 1024 bytes or shares bytes");
constexpr bool InactiveApart(const Layout& l) {
  const Field votes{l.votes.offset, static_cast<int>(kVoteSlots), Enc::kBytes};
  const Field fields[] = {l.name,  l.realname, l.phone, l.pw,         l.screenlines,
                          l.sl,    l.exempt,   votes,   l.forwardusr, l.forwardsys,
                          l.ar,    l.logons,   l.uk,    l.dk,         l.sysstatus,
                          l.month, l.day,      l.year,  kNewInactive};
  return FieldsApart(fields);
}
static_assert(InactiveApart(kNewLayout), "the inact byte shares bytes with a user field");
// Whether a record `record_length` bytes long is of a user WWIV deleted.
constexpr bool IsDeleted(std::string_view rec, int record_length) {
  return record_length >= kNewLayoutSize &&
         (static_cast<unsigned char>(rec[kNewInactive.offset]) & kDeletedBit) != 0;
}
// The user's choice byte for the question in voting.dat slot `slot` (1-based).
constexpr Field VoteField(const Layout& layout, std::int64_t slot) {
  return {layout.votes.offset + static_cast<int>(slot - 1), 1, Enc::kByte};
}
}  // namespace wwiv_user

}  // namespace pelorin
