#include "files/extended_descriptions.h"

#include <algorithm>

#include "files/file_records.h"

namespace pelorin {

ExtendedDescriptions::ExtendedDescriptions(dos::File& ext) : ext_(ext) {
  const std::uint64_t size = ext.Size();
  std::uint64_t head = 0;
  while (head + ext_head::kSize <= size) {
    ext.Seek(head);
    const Bytes bytes = ext.Read(ext_head::kSize);
    const Bytes name = ReplaceAll(GetText(bytes, ext_head::kFileName), " ", "");
    const auto length =
        static_cast<std::uint64_t>(std::max<std::int64_t>(0, GetInt(bytes, ext_head::kLength)));
    const std::uint64_t text = head + ext_head::kSize;
    spans_[name] = Span{text, std::min(length, size - text)};  // a later block replaces
    head = text + length;
  }
}

Bytes ExtendedDescriptions::TextOf(const Bytes& name) {
  const auto found = spans_.find(name);
  if (found == spans_.end() || found->second.length == 0) return {};
  ext_.Seek(found->second.offset);
  return ext_.Read(found->second.length);
}

}  // namespace pelorin
