// Reading WWIV record files one fixed-size record at a time.
#pragma once

#include <cstdint>
#include <optional>

#include "common/codec.h"
#include "run/session.h"

namespace pelorin {

// The next record of a WWIV record file, or nothing at its end. A short final record is padded
// with NUL bytes, with a warning naming the file and the record.
std::optional<Bytes> ReadRecord(Session& s, dos::File& file, int size, std::int64_t number);

// A file every real board has, found holding nothing to convert: a warning naming it, saying
// whether it is missing, empty or holds none (`holds_none`, "holds no user"), and what follows
// ("no users will be carried over").
void WarnNothingIn(Session& s, dos::File& file, std::string_view holds_none,
                   std::string_view what_follows);

}  // namespace pelorin
