#include "run/record_file.h"

#include <fmt/format.h>

#include <algorithm>

#include "common/record.h"

namespace pelorin {
namespace {

// Cut down to whole records: 700-byte records give 374 per read, 261800 bytes.
constexpr std::size_t kBlockBytes = 256 * 1024;

}  // namespace

RecordFile::RecordFile(Session& s, dos::File& file, int record_size, std::int64_t first_number)
    : s_(s),
      file_(file),
      size_(static_cast<std::size_t>(record_size)),
      block_(std::max<std::size_t>(1, kBlockBytes / size_) * size_),
      number_(first_number) {}

std::optional<std::string_view> RecordFile::Next() {
  if (buffer_.size() - at_ < size_ && !at_end_) {
    buffer_.erase(0, at_);
    at_ = 0;
    Bytes block = file_.Read(block_);
    if (block.size() < block_) at_end_ = true;
    buffer_ += block;
  }
  const std::size_t left = buffer_.size() - at_;
  if (left == 0) return std::nullopt;
  if (left < size_) {
    if (warn_ && number_ >= 1) {
      s_.Warn(
          file_.dos_path(), number_,
          fmt::format("cut short ({} of {} bytes); the rest is read as zero bytes", left, size_));
    }
    buffer_.resize(at_ + size_, '\0');
  }
  std::string_view record = std::string_view(buffer_).substr(at_, size_);
  at_ += size_;
  ++number_;
  return record;
}

void WarnNothingIn(Session& s, dos::File& file, std::string_view holds_none,
                   std::string_view what_follows) {
  std::string lack = !file.is_open()    ? "is missing"
                     : file.Size() == 0 ? "is empty"
                                        : std::string(holds_none);
  s.Warn(file.dos_path(), lack + ": " + std::string(what_follows));
}

void NoteIfCut(Session& s, const std::string& file, std::int64_t record, std::string_view what,
               std::string_view name, Field field) {
  if (name.size() <= static_cast<std::size_t>(field.width)) return;
  s.Note(file, record,
         fmt::format("{} \"{}\" is cut to the {} characters VBBS keeps: \"{}\"", what, name,
                     field.width, name.substr(0, static_cast<std::size_t>(field.width))));
}

}  // namespace pelorin
