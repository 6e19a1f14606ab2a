#include "run/record_file.h"

#include "common/record.h"

namespace pelorin {

std::optional<Bytes> ReadRecord(Session& s, dos::File& file, int size, std::int64_t number) {
  const Bytes rec = file.Read(static_cast<std::size_t>(size));
  if (rec.empty()) return std::nullopt;
  if (rec.size() < static_cast<std::size_t>(size)) {
    s.Warn(file.dos_path(), number,
           "cut short (" + std::to_string(rec.size()) + " of " + std::to_string(size) +
               " bytes); the rest is read as zero bytes");
  }
  return PadRecord(rec, static_cast<std::size_t>(size));
}

void WarnNothingIn(Session& s, dos::File& file, std::string_view holds_none,
                   std::string_view what_follows) {
  std::string lack = !file.is_open()    ? "is missing"
                     : file.Size() == 0 ? "is empty"
                                        : std::string(holds_none);
  s.Warn(file.dos_path(), lack + ": " + std::string(what_follows));
}

}  // namespace pelorin
