// A VBBS database being written: one header per entry appended to .DAT, the texts end to end in
// .BIN. Message areas and file areas both write it; the writer owns where the next text starts.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/record.h"
#include "dos/machine.h"

namespace pelorin {

class DatabaseWriter {
 public:
  // dat and bin are positioned where the next entry goes; `position` is the 1-based place in
  // .BIN the next text gets.
  DatabaseWriter(dos::File& dat, dos::File& bin, std::int64_t position = 1)
      : dat_(dat), bin_(bin), position_(position) {}

  // A piece of the text of the entry in hand.
  void AddText(std::string_view piece);
  // Ends the entry: its header gets the text's position and length and goes to .DAT after the
  // text, so a write that fails leaves no header pointing past the end of .BIN.
  void AddEntry(RecordBuilder& header);

  std::int64_t position() const { return position_; }
  std::uint64_t headers_end() { return dat_.Position(); }

 private:
  dos::File& dat_;
  dos::File& bin_;
  std::int64_t position_;
  std::int64_t length_ = 0;  // of the text in hand
};

}  // namespace pelorin
