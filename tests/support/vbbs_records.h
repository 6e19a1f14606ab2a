// Test support: the VBBS records the tests read back, with their offsets written out here on their
// own (not taken from the converter's tables), so that a wrong offset in the converter shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/record_bytes.h"

namespace pelorin::test {

// Where a field lies in a record; integers are little-endian, one byte unsigned, two and four
// bytes signed.
struct Span {
  int offset;
  int width;
};

inline std::string Raw(std::string_view rec, Span f) {
  return std::string(rec.substr(static_cast<std::size_t>(f.offset), f.width));
}

inline std::int64_t Num(std::string_view rec, Span f) {
  std::uint64_t v = 0;
  for (int i = 0; i < f.width; ++i) {
    v |= std::uint64_t(static_cast<unsigned char>(rec.at(f.offset + i))) << (8 * i);
  }
  if (f.width == 2) return static_cast<std::int16_t>(v);
  if (f.width == 4) return static_cast<std::int32_t>(v);
  return static_cast<std::int64_t>(v);
}

// One record of database.cfg.
namespace vbbs_database {
inline constexpr int kSize = 185;
inline constexpr Span kName{0, 8}, kPath{8, 32}, kTitle{40, 32}, kMailFlag{72, 2}, kNumber{74, 2},
    kKind{76, 1}, kMaxItems{77, 2}, kReadLevel{79, 2}, kPostLevel{81, 2}, kRestrictions{83, 1},
    kMinimumAge{84, 1}, kWwivnetSubType{85, 4}, kGap89{89, 32}, kWwivlinkSubType{121, 4},
    kActive{125, 2}, kGap127{127, 58};
}  // namespace vbbs_database

// One header of a database's .DAT file: a message, or a file entry.
namespace vbbs_entry {
inline constexpr int kSize = 181;
inline constexpr Span kSenderUser{0, 4}, kRecipientUser{4, 4}, kSenderName{8, 16}, kBlank24{24, 16},
    kOriginNode{40, 2}, kDestinationNode{42, 2}, kBlank44{44, 16}, kTitle{60, 64}, kZero124{124, 2},
    kDate{126, 16}, kTime{142, 5}, kZero147{147, 2}, kFileSize{149, 4}, kFileName{153, 12},
    kNetworkCode{165, 2}, kDownloads{167, 4}, kMailNumber{171, 2}, kTextPosition{173, 4},
    kTextLength{177, 4};
}  // namespace vbbs_entry

// One record of userfile.dat, and one question of vote.cfg; a vote in a VOTEn.DAT is two bytes.
namespace vbbs_user {
inline constexpr int kSize = 370;
}  // namespace vbbs_user
namespace vbbs_question {
inline constexpr int kSize = 546;
}  // namespace vbbs_question
namespace vbbs_vote {
inline constexpr int kSize = 2;
}  // namespace vbbs_vote

// One record of textsect.cfg, and of a section's TEXTn.DAT list.
namespace vbbs_section {
inline constexpr int kSize = 67;
inline constexpr Span kName{0, 32}, kFolder{32, 32}, kSecurity{64, 2}, kBlank{66, 1};
}  // namespace vbbs_section
namespace vbbs_text_entry {
inline constexpr int kSize = 44;
inline constexpr Span kDescription{0, 32}, kFileName{32, 12};
}  // namespace vbbs_text_entry

}  // namespace pelorin::test
