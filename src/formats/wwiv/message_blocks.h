// WWIV's message block files: the texts of an area's messages.
// Offsets 0-based, integers little-endian, texts end at their first NUL or fill the width.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/record.h"

namespace pelorin {

// The block file of an area: sections of a link table and 2048 blocks of 512 bytes each.
namespace block_file {
inline constexpr int kBlockSize = 512;
inline constexpr int kBlocksPerSection = 2048;
inline constexpr int kTableSize = 2 * kBlocksPerSection;  // one 16-bit link per block
inline constexpr std::int64_t kSectionSize =
    kTableSize + std::int64_t{kBlockSize} * kBlocksPerSection;
// The link of block `block` in its section's table: the block of the section the text goes on
// in; 0 (block 0 holds no text) or one past the section ends the text.
constexpr Field LinkField(int block) {
  return {2 * block, 2, Enc::kUInt16};
}
}  // namespace block_file

// The second line of a message's text: when it was written, as C's ctime gives it without the
// line end, "Sat Jan 02 23:59:59 1993". VBBS keeps the day "Sat Jan 02 1993" and the time "23:59".
namespace date_line {
inline constexpr std::size_t kWeekdayMonthDay = 11;  // "Sat Jan 02 "
inline constexpr std::size_t kTimeAt = 11;           // "23:59", the seconds left out
inline constexpr std::size_t kTimeWidth = 5;
inline constexpr std::size_t kYearWidth = 4;  // the line's last four bytes
// The day: "Www Mmm dd " and the year; a line too short for a year gives itself after the day.
inline Bytes Day(std::string_view line) {
  const std::string_view year =
      line.size() > kYearWidth ? line.substr(line.size() - kYearWidth) : line;
  return Bytes(line.substr(0, kWeekdayMonthDay)) + Bytes(year);
}
// The time, "hh:mm"; none when the line ends before it.
inline Bytes Time(std::string_view line) {
  return line.size() > kTimeAt ? Bytes(line.substr(kTimeAt, kTimeWidth)) : Bytes();
}
}  // namespace date_line

}  // namespace pelorin
