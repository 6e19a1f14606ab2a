#include "common/record.h"

#include <algorithm>
#include <cassert>

namespace pelorin {

namespace {

// The integer encodings. Every record table is fixed when it is compiled (nothing of a field's
// encoding comes from what a run reads), so an integer asked of a field of another encoding is a
// fault of the program, not of the board.
[[maybe_unused]] constexpr bool IsInteger(Enc enc) {
  return enc == Enc::kByte || enc == Enc::kInt16 || enc == Enc::kUInt16 || enc == Enc::kInt32;
}

}  // namespace

std::int64_t GetInt(std::string_view rec, Field f) {
  assert(IsInteger(f.enc) && "not an integer field");
  switch (f.enc) {
    case Enc::kByte:
      return FieldByte(rec, f.offset + 1);
    case Enc::kInt16:
      return FieldInt16(rec, f.offset + 1);
    case Enc::kUInt16:
      return FieldUInt16(rec, f.offset + 1);
    case Enc::kInt32:
      return FieldInt32(rec, f.offset + 1);
    default:
      return 0;  // not reached (IsInteger)
  }
}

// Every record table is checked at compile time (FieldsFit), and no field is computed from what
// a run reads: a field outside the record is a fault of the program, not of the board.
void RecordBuilder::Place(Field f, std::string_view value) {
  assert(f.offset >= 0 &&
         static_cast<std::size_t>(f.offset) + static_cast<std::size_t>(f.width) <= bytes_.size());
  bytes_.replace(static_cast<std::size_t>(f.offset), static_cast<std::size_t>(f.width),
                 value.substr(0, static_cast<std::size_t>(f.width)));
}

RecordBuilder& RecordBuilder::Text(Field f, std::string_view value) {
  Place(f, PadText(value, f.width));
  return *this;
}

RecordBuilder& RecordBuilder::Int(Field f, std::int64_t value) {
  assert(IsInteger(f.enc) && "not an integer field");
  switch (f.enc) {
    case Enc::kByte:
      Place(f, Bytes(1, static_cast<char>(value & 0xFF)));
      break;
    case Enc::kInt16:
      // Anything outside 16 bits is an overflow (error 6), however far outside.
      Place(f, Int16Bytes(static_cast<int>(std::clamp<std::int64_t>(value, -32769, 32768))));
      break;
    case Enc::kUInt16:
      Place(f, UInt16Bytes(static_cast<std::int32_t>(value)));
      break;
    case Enc::kInt32:
      Place(f, Int32Bytes(value));
      break;
    default:
      break;  // not reached (IsInteger)
  }
  return *this;
}

RecordBuilder& RecordBuilder::Single(Field f, double value) {
  Place(f, SingleBytes(value));
  return *this;
}

RecordBuilder& RecordBuilder::Raw(Field f, std::string_view value) {
  Bytes v(value.substr(0, static_cast<std::size_t>(f.width)));
  v.resize(static_cast<std::size_t>(f.width), '\0');
  Place(f, v);
  return *this;
}

}  // namespace pelorin
