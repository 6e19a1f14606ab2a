/*
 * Builds a sorted index of block heads in one pass, then answers lookups by binary search,
 * rereading candidate heads to confirm the name. Entries hold raw offsets into the file, so it
 * must outlive the index unchanged.
 */
#include "files/extended_descriptions.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "formats/wwiv/ext_file.h"

namespace pelorin {
namespace {

struct Head {
  Bytes name;  // blanks removed
  std::uint64_t length;
};

Head ReadHead(dos::File& ext, std::uint64_t offset) {
  ext.Seek(offset);
  const Bytes bytes = ext.Read(ext_head::kSize);
  return Head{
      ReplaceAll(GetText(bytes, ext_head::kFileName), " ", ""),
      static_cast<std::uint64_t>(std::max<std::int64_t>(0, GetInt(bytes, ext_head::kLength)))};
}

std::uint64_t HashOf(const Bytes& name) {
  return std::hash<std::string_view>{}(name);
}

}  // namespace

ExtendedDescriptions::ExtendedDescriptions(dos::File& ext) : ext_(ext), size_(ext.Size()) {
  // Wide enough for every head offset: a size of 1000 takes 10 bits, leaving the hash its low 54.
  offset_bits_ = static_cast<int>(std::bit_width(size_));
  std::uint64_t head = 0;
  while (head + ext_head::kSize <= size_) {
    const Head read = ReadHead(ext, head);
    entries_.push_back((HashOf(read.name) << offset_bits_) | head);
    // Moves at least 15 bytes even for an empty text, so the scan ends.
    head += ext_head::kSize + read.length;
  }
  // A hash's entries end up in the order of their blocks.
  std::sort(entries_.begin(), entries_.end());
  entries_.shrink_to_fit();
}

Bytes ExtendedDescriptions::TextOf(const Bytes& name) {
  if (entries_.empty()) return {};
  const std::uint64_t offsets = (std::uint64_t{1} << offset_bits_) - 1;
  // With zero offset bits this sorts at or before every entry of the same hash.
  const std::uint64_t hash = (HashOf(name) << offset_bits_) & ~offsets;
  const auto first = std::lower_bound(entries_.begin(), entries_.end(), hash);
  auto last = first;
  while (last != entries_.end() && (*last & ~offsets) == hash) ++last;
  // A later block replaces; a hash shared with another name is told apart by the name itself.
  for (auto entry = last; entry != first;) {
    const std::uint64_t head = *--entry & offsets;
    const Head found = ReadHead(ext_, head);
    if (found.name != name) continue;
    const std::uint64_t text = head + ext_head::kSize;
    // The scan kept only whole heads, so the subtraction cannot wrap: size 100, head 80, length 50
    // gives 5.
    const std::uint64_t length = std::min(found.length, size_ - text);
    if (length == 0) return {};
    ext_.Seek(text);
    return ext_.Read(length);
  }
  return {};
}

}  // namespace pelorin
