// Records declared once as tables of fields (offset, width, encoding), read and built through the
// byte codecs. A record type is a namespace with `constexpr Field` members and a `kSize`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/codec.h"

namespace pelorin {

enum class Enc {
  kText,        // WWIV: ends at the first NUL or fills the width; VBBS: padded with blanks
  kByte,        // unsigned 8-bit
  kInt16,       // signed little-endian
  kUInt16,      // unsigned little-endian
  kInt32,       // signed little-endian
  kSingle,      // Microsoft Binary Format single
  kIeeeSingle,  // IEEE 754 single (WWIV's C floats)
  kBytes,       // raw bytes, written as given (gaps)
};

struct Field {
  int offset;  // 0-based
  int width;
  Enc enc;
};

// The width an encoding has; 0 for texts and raw bytes, which take any width.
constexpr int EncodingWidth(Enc enc) {
  switch (enc) {
    case Enc::kByte:
      return 1;
    case Enc::kInt16:
    case Enc::kUInt16:
      return 2;
    case Enc::kInt32:
    case Enc::kSingle:
    case Enc::kIeeeSingle:
      return 4;
    default:
      return 0;
  }
}

// Compile-time checks of a record table (a constexpr array of its fields), for static_assert:
// every field lies inside a record of `size` bytes with the width its encoding has ...
template <std::size_t N>
constexpr bool FieldsFit(const Field (&fields)[N], int size) {
  for (const Field& f : fields) {
    if (f.offset < 0 || f.width <= 0 || f.offset + f.width > size) return false;
    if (EncodingWidth(f.enc) != 0 && EncodingWidth(f.enc) != f.width) return false;
  }
  return true;
}
// ... and, in a record that is built field by field, no two fields share a byte.
template <std::size_t N>
constexpr bool FieldsApart(const Field (&fields)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) {
      const Field& a = fields[i];
      const Field& b = fields[j];
      if (a.offset < b.offset + b.width && b.offset < a.offset + a.width) return false;
    }
  }
  return true;
}

// Reading (WWIV records). Decoders fail with error 5 past the end of rec; readers pad a short
// final record to its size first.
inline Bytes GetText(std::string_view rec, Field f) {
  return FieldText(rec, f.offset + 1, f.width);
}
// An integer field (kByte, kInt16, kUInt16, kInt32); any other is a fault of the program.
std::int64_t GetInt(std::string_view rec, Field f);
// Bit `bit` (0 the lowest) of an integer field: a flag.
inline bool GetBit(std::string_view rec, Field f, int bit) {
  return ((GetInt(rec, f) >> bit) & 1) != 0;
}
inline double GetIeeeSingle(std::string_view rec, Field f) {
  return FieldIeeeSingle(rec, f.offset + 1);
}

// Building (VBBS records): a record of kSize bytes, filled with `fill`, set field by field.
class RecordBuilder {
 public:
  explicit RecordBuilder(int size, char fill = '\0')
      : bytes_(static_cast<std::size_t>(size), fill) {}

  RecordBuilder& Text(Field f, std::string_view value);  // PadText to the width
  RecordBuilder& Int(Field f, std::int64_t value);       // kByte, kInt16 (error 6), kUInt16, kInt32
  RecordBuilder& Single(Field f, double value);
  RecordBuilder& Raw(Field f, std::string_view value);  // cut or NUL-padded to the width

  const Bytes& bytes() const { return bytes_; }

 private:
  void Place(Field f, std::string_view value);
  Bytes bytes_;
};

// Pads a short record with NUL bytes to size (the readers' rule for a trailing short record).
inline Bytes PadRecord(std::string_view rec, std::size_t size) {
  Bytes out(rec);
  if (out.size() < size) out.resize(size, '\0');
  return out;
}

}  // namespace pelorin
