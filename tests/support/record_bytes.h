// Test support: the byte writers the fixture builders place WWIV fields with. Each caller writes
// its offsets out on its own (never from the converter's tables), so that a wrong one shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/codec.h"

namespace pelorin::test {

// Places bytes at an offset, growing the record with NULs when needed.
inline void PutBytes(Bytes& rec, std::size_t offset, std::string_view bytes) {
  if (rec.size() < offset + bytes.size()) rec.resize(offset + bytes.size(), '\0');
  rec.replace(offset, bytes.size(), bytes);
}

// A WWIV text field: NUL-padded when shorter than the field, else cut to fill it.
inline void PutText(Bytes& rec, std::size_t offset, std::size_t width, std::string_view text) {
  Bytes field(text.substr(0, width));
  field.resize(width, '\0');
  PutBytes(rec, offset, field);
}

// A space-padded text field (VBBS's, and WWIV's 8.3 names): cut to the width, or padded with spaces
// to it. Expected texts are built with this, never with the converter's own padding.
inline Bytes Spaced(std::string_view text, std::size_t width) {
  Bytes field(text.substr(0, width));
  field.resize(width, ' ');
  return field;
}

// A little-endian integer of `width` bytes, cut to them (a negative value as two's complement).
// The one byte writer of the test support: records, expected values and hand-built files use it.
inline Bytes LittleEndian(std::int64_t value, std::size_t width) {
  Bytes field(width, '\0');
  for (std::size_t i = 0; i < width; ++i) {
    field[i] = static_cast<char>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
  }
  return field;
}
inline Bytes Le16(std::int64_t value) {
  return LittleEndian(value, 2);
}
inline Bytes Le32(std::int64_t value) {
  return LittleEndian(value, 4);
}

// A little-endian integer of `width` bytes placed in a record.
inline void PutInt(Bytes& rec, std::size_t offset, std::size_t width, std::int64_t value) {
  PutBytes(rec, offset, LittleEndian(value, width));
}

}  // namespace pelorin::test
