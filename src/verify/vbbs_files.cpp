/*
 * Reads fixed-size records and byte ranges from a host file through one buffer. Record and Hash
 * both go through At, which refills the buffer when the range asked for is not wholly inside it,
 * so reading forwards takes few disk calls. A view from At lasts only until the next refill;
 * Record copies its bytes into record_, which the next Record call may overwrite.
 */
#include "verify/vbbs_files.h"

#include <algorithm>

#include "verify/sha256.h"

namespace pelorin::verify {

namespace {
constexpr std::size_t kPiece = 256 * 1024;
}

std::string Trimmed(std::string_view rec, Field f) {
  // The field must start within rec, or substr throws.
  std::string_view text =
      rec.substr(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.width));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return std::string(text);
}

ReadBack::ReadBack(dos::HostDisk& disk, const std::filesystem::path& host) {
  dos::HostResult<std::unique_ptr<dos::HostFile>> opened = disk.Open(host, dos::OpenMode::kRead);
  if (opened) file_ = std::move(opened).value();
  const dos::HostResult<std::uint64_t> size =
      file_ ? file_->Size() : dos::HostResult<std::uint64_t>(dos::HostError{ENOENT});
  if (size) {
    size_ = *size;
  } else {
    // Without a size the file is dropped too, so is_open() and size() agree.
    file_.reset();
    size_ = 0;
  }
}

// The bytes at offset, as many of `count` as the file holds, from the buffer when they lie in
// it; else the buffer is read afresh from offset.
std::string_view ReadBack::At(std::uint64_t offset, std::size_t count) {
  if (!file_ || offset >= size_) return {};
  count = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - offset));
  // A record across the buffer's end is read again whole: with 185-byte records, record 1416 spans
  // 261960 to 262145, past a first buffer of 262144 bytes, so the next buffer starts at 261960.
  if (offset < buffer_at_ || offset + count > buffer_at_ + buffer_.size()) {
    // No more than the file holds from there: a small file costs a small buffer.
    buffer_.resize(
        static_cast<std::size_t>(std::min<std::uint64_t>(std::max(kPiece, count), size_ - offset)));
    std::size_t total = 0;
    if (file_->Seek(offset) != 0) return {};
    while (total < buffer_.size()) {
      const dos::HostResult<std::size_t> got =
          file_->Read(buffer_.data() + total, buffer_.size() - total);
      if (!got || *got == 0) break;
      total += *got;
    }
    buffer_.resize(total);
    buffer_at_ = offset;
    count = std::min(count, total);
  }
  return std::string_view(buffer_).substr(static_cast<std::size_t>(offset - buffer_at_), count);
}

std::optional<std::string_view> ReadBack::Record(std::int64_t k, int size) {
  const std::uint64_t offset = static_cast<std::uint64_t>(k) * static_cast<std::uint64_t>(size);
  if (k < 0 || offset + static_cast<std::uint64_t>(size) > size_) return std::nullopt;
  record_ = At(offset, static_cast<std::size_t>(size));
  // A failed read can give fewer bytes than size_ promised.
  if (record_.size() != static_cast<std::size_t>(size)) return std::nullopt;
  return record_;
}

bool ReadBack::Hash(std::uint64_t offset, std::uint64_t length, Sha256& into) {
  while (length > 0) {
    const std::string_view piece =
        At(offset, static_cast<std::size_t>(std::min<std::uint64_t>(length, kPiece)));
    if (piece.empty()) return false;
    into.Add(piece);
    offset += piece.size();
    length -= piece.size();
  }
  return true;
}

}  // namespace pelorin::verify
