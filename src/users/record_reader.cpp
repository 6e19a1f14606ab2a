/*
 * Cuts records as views out of a buffer refilled by whole blocks, and reads config integers that
 * may lie past the end.
 */
#include "users/record_reader.h"

#include <algorithm>

namespace pelorin {
namespace {

constexpr std::size_t kBlockBytes = 256 * 1024;

}  // namespace

// record_size must not be 0, as it divides here; 700 gives blocks of 374 records, 261800 bytes.
RecordReader::RecordReader(dos::File& file, std::size_t record_size)
    : file_(file),
      size_(record_size),
      block_(std::max<std::size_t>(1, kBlockBytes / size_) * size_) {}

bool RecordReader::Next(std::string_view& record) {
  short_length_ = 0;
  if (buffer_.size() - at_ < size_ && !at_end_) {
    buffer_.erase(0, at_);
    at_ = 0;
    Bytes block = file_.Read(block_);
    // A short read counts as the end; nothing is read after it.
    if (block.size() < block_) at_end_ = true;
    buffer_ += block;
  }
  std::size_t left = buffer_.size() - at_;
  if (left == 0) return false;
  if (left < size_) {
    short_length_ = left;
    buffer_.resize(at_ + size_, '\0');
  }
  record = std::string_view(buffer_).substr(at_, size_);
  at_ += size_;
  return true;
}

std::int64_t ConfigInt(std::string_view config, Field f) {
  auto offset = static_cast<std::size_t>(f.offset);
  // substr throws for an offset past the end, so such a field starts empty.
  std::string_view present = offset < config.size() ? config.substr(offset, f.width) : "";
  return GetInt(PadRecord(present, f.width), Field{0, f.width, f.enc});
}

}  // namespace pelorin
