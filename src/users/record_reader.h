// Reading WWIV's fixed-size record files (user.lst, voting.dat) in large sequential blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/codec.h"
#include "common/record.h"
#include "dos/machine.h"

namespace pelorin {

// Hands out the records of a file one at a time from its current position. A final record that
// the file ends inside is padded with NUL bytes to the record size, and short() says so.
class RecordReader {
 public:
  RecordReader(dos::File& file, std::size_t record_size);

  // The next record, valid until the next call; false when the file holds no more bytes.
  bool Next(std::string_view& record);
  // Whether the record last handed out was padded, and how many of its bytes the file held.
  bool short_record() const { return short_length_ != 0; }
  std::size_t short_length() const { return short_length_; }
  std::size_t record_size() const { return size_; }

 private:
  dos::File& file_;
  std::size_t size_;
  std::size_t block_;  // bytes asked of the file per read: whole records, about 256 KiB
  Bytes buffer_;
  std::size_t at_ = 0;
  bool at_end_ = false;
  std::size_t short_length_ = 0;
};

// An integer field of config.dat, whose bytes past the end of the file read as zero.
std::int64_t ConfigInt(std::string_view config, Field f);

}  // namespace pelorin
