// The extended descriptions of one file area (its .EXT file), scanned once into an index of
// names, so each listed file finds its text without rereading the file.
#pragma once

#include <cstdint>
#include <unordered_map>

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
  struct Span {
    std::uint64_t offset;
    std::uint64_t length;
  };
  dos::File& ext_;
  std::unordered_map<Bytes, Span> spans_;
};

}  // namespace pelorin
