// WWIV's message block files: the texts of an area's messages.
// Offsets 0-based, integers little-endian, texts end at their first NUL or fill the width.
#pragma once

#include <cstdint>

#include "common/record.h"

namespace pelorin {

// The block file of an area: sections of a link table and 2048 blocks of 512 bytes each.
namespace block_file {
inline constexpr int kBlockSize = 512;
inline constexpr int kBlocksPerSection = 2048;
inline constexpr int kTableSize = 2 * kBlocksPerSection;  // one 16-bit link per block
inline constexpr std::int64_t kSectionSize =
    kTableSize + std::int64_t{kBlockSize} * kBlocksPerSection;
}  // namespace block_file

}  // namespace pelorin
