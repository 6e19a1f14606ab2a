// The extended descriptions of one file area (its .EXT file), scanned once into a compact index
// (a hash of the name and where its block starts, eight bytes a block), so each listed file finds
// its text without rereading the file and a big area costs little memory.
#pragma once

#include <cstdint>
#include <vector>

#include "common/codec.h"
#include "dos/machine.h"

namespace pelorin {

class ExtendedDescriptions {
 public:
  // Reads the heads of all blocks. A head cut short ends the scan; a negative length counts as
  // 0; a text cut short by the end of the file is the bytes that are there.
  explicit ExtendedDescriptions(dos::File& ext);

  // The text of the last block for the name (blanks removed, case counts); empty when none.
  Bytes TextOf(const Bytes& name);

 private:
  dos::File& ext_;
  std::uint64_t size_ = 0;
  int offset_bits_ = 0;  // the low bits of an entry: the block's head offset; the hash above
  std::vector<std::uint64_t> entries_;  // sorted
};

}  // namespace pelorin
