/*
 * Converts between fixed records held as byte strings and the numbers and text in them, and holds
 * the text and number-parsing rules that go with them. The binary decoders first have NeedBytes
 * check that their bytes lie in the record, then put the value together from Byte, so a short
 * record ends in an error. The decimal parsers all rest on ReadDecimal and differ in what they
 * accept around the digits and what they return on failure.
 */
#include "common/codec.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <system_error>

#include "common/error.h"

namespace pelorin {
namespace {

// Position 0 needs its own test: with a count of 4 the unsigned sum would wrap round to 3 and
// pass. In a record of 10 bytes, 4 bytes at position 7 fit (6 + 4 = 10) and at position 8 do not.
void NeedBytes(std::string_view rec, int pos, int count, const char* what) {
  if (pos < 1 || static_cast<std::size_t>(pos - 1) + static_cast<std::size_t>(count) > rec.size()) {
    throw DosError(dos_error::kBadArgument, std::string("decode ") + what,
                   "position " + std::to_string(pos),
                   "record of " + std::to_string(rec.size()) + " bytes is too short");
  }
}

// Does no range check, so NeedBytes must have covered pos. The unsigned char step keeps bytes of
// 128 and more from turning negative and spoiling the callers' ORs.
unsigned Byte(std::string_view rec, int pos) {
  return static_cast<unsigned char>(rec[static_cast<std::size_t>(pos - 1)]);
}

}  // namespace

Bytes FieldText(std::string_view rec, int start, int len) {
  if (start < 1 || len < 0) {
    throw DosError(dos_error::kBadArgument, "decode text", "position " + std::to_string(start),
                   "bad position or length");
  }
  // Unlike in the number decoders, a field that starts past the end is empty, and one that runs
  // past it is cut short by substr.
  if (static_cast<std::size_t>(start - 1) >= rec.size()) return {};
  std::string_view field =
      rec.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(len));
  if (auto nul = field.find('\0'); nul != std::string_view::npos) field = field.substr(0, nul);
  return Bytes(field);
}

int FieldByte(std::string_view rec, int pos) {
  NeedBytes(rec, pos, 1, "byte");
  return static_cast<int>(Byte(rec, pos));
}

int FieldInt16(std::string_view rec, int pos) {
  NeedBytes(rec, pos, 2, "int16");
  // The cast brings in the sign: bytes FF FF give -1 here and 65535 from FieldUInt16.
  return static_cast<std::int16_t>(Byte(rec, pos) | (Byte(rec, pos + 1) << 8));
}

std::int32_t FieldUInt16(std::string_view rec, int pos) {
  NeedBytes(rec, pos, 2, "uint16");
  return static_cast<std::int32_t>(Byte(rec, pos) | (Byte(rec, pos + 1) << 8));
}

std::int32_t FieldInt32(std::string_view rec, int pos) {
  NeedBytes(rec, pos, 4, "int32");
  std::uint32_t v = Byte(rec, pos) | (Byte(rec, pos + 1) << 8) | (Byte(rec, pos + 2) << 16) |
                    (static_cast<std::uint32_t>(Byte(rec, pos + 3)) << 24);
  return static_cast<std::int32_t>(v);
}

// The fourth byte is the exponent, the top bit of the third is the sign, and the other 23 bits are
// a fraction with a hidden leading 1. Bytes 00 00 20 84 give 1.25 * 2^(132 - 129) = 10.
double FieldSingle(std::string_view rec, int pos) {
  NeedBytes(rec, pos, 4, "single");
  unsigned exponent = Byte(rec, pos + 3);
  // SingleBytes writes four zero bytes below this same limit, so the two must change together.
  if (exponent < 3) return 0.0;
  bool negative = (Byte(rec, pos + 2) & 0x80u) != 0;
  double mantissa =
      ((Byte(rec, pos + 2) & 0x7Fu) << 16) | (Byte(rec, pos + 1) << 8) | Byte(rec, pos);
  double value = std::ldexp(1.0 + mantissa / 8388608.0, static_cast<int>(exponent) - 129);
  return negative ? -value : value;
}

double FieldIeeeSingle(std::string_view rec, int pos) {
  NeedBytes(rec, pos, 4, "single");
  std::uint32_t bits = Byte(rec, pos) | (Byte(rec, pos + 1) << 8) | (Byte(rec, pos + 2) << 16) |
                       (static_cast<std::uint32_t>(Byte(rec, pos + 3)) << 24);
  return static_cast<double>(std::bit_cast<float>(bits));
}

// Zero bytes at the end are dropped, but the first byte stays: 01 00 02 00 gives "010002" and four
// zeros give "00".
Bytes HexBytes(std::string_view rec, int pos) {
  NeedBytes(rec, pos, 4, "hex bytes");
  int count = 4;
  while (count > 1 && Byte(rec, pos + count - 1) == 0) --count;
  static const char kDigits[] = "0123456789ABCDEF";
  Bytes out;
  for (int i = 0; i < count; ++i) {
    unsigned b = Byte(rec, pos + i);
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

Bytes Int16Bytes(int value) {
  if (value < -32768 || value > 32767) {
    throw DosError(dos_error::kOverflow, "encode int16", std::to_string(value),
                   "value does not fit 16 bits");
  }
  auto v = static_cast<std::uint16_t>(value);
  return Bytes{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

// Keeps the low 16 bits with no range check, unlike Int16Bytes: 65537 becomes 01 00 and -1 becomes
// FF FF.
Bytes UInt16Bytes(std::int32_t value) {
  auto v = static_cast<std::uint16_t>(value);
  return Bytes{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

Bytes Int32Bytes(std::int64_t value) {
  auto v = static_cast<std::uint32_t>(value);
  return Bytes{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
               static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

Bytes SingleBytes(double value) {
  if (value == 0.0 || !std::isfinite(value)) return Bytes(4, '\0');
  bool negative = value < 0;
  int exp2 = 0;
  double frac = std::frexp(std::fabs(value), &exp2);  // frac in [0.5, 1)
  // value = (1 + m/2^23) * 2^(E-129)  <=>  frac*2 = 1 + m/2^23, E = exp2 + 128
  auto mantissa = static_cast<std::int64_t>(std::llround((frac * 2.0 - 1.0) * 8388608.0));
  // Rounding can carry a value just under a power of two up to a full 2^23, which is fraction 0
  // with the next exponent. This must come before the exponent checks so that they see the carry.
  if (mantissa >= 8388608) {
    mantissa = 0;
    ++exp2;
  }
  int exponent = exp2 + 128;
  if (exponent < 3) return Bytes(4, '\0');
  // A value too large becomes the largest magnitude the format holds, with its sign kept.
  if (exponent > 255) exponent = 255, mantissa = 8388607;
  Bytes out(4, '\0');
  out[0] = static_cast<char>(mantissa & 0xFF);
  out[1] = static_cast<char>((mantissa >> 8) & 0xFF);
  out[2] = static_cast<char>(((mantissa >> 16) & 0x7F) | (negative ? 0x80 : 0));
  out[3] = static_cast<char>(exponent);
  return out;
}

Bytes PadText(std::string_view s, int width) {
  if (width <= 0) return {};
  Bytes out(s.substr(0, static_cast<std::size_t>(width)));
  out.resize(static_cast<std::size_t>(width), ' ');
  return out;
}

Bytes TextBefore(std::string_view s, std::string_view sep) {
  auto at = s.find(sep);
  return Bytes(at == std::string_view::npos ? s : s.substr(0, at));
}

// Without sep the whole text comes back, as in TextBefore, not an empty one. "a=b=c" with "="
// gives "b=c".
Bytes TextAfter(std::string_view s, std::string_view sep) {
  auto at = s.find(sep);
  return Bytes(at == std::string_view::npos ? s : s.substr(at + sep.size()));
}

Bytes ReplaceAll(std::string_view s, std::string_view find, std::string_view repl) {
  Bytes out(s);
  if (find.empty()) return out;
  // Replacing from the start again, as the routine is defined, equals one left-to-right pass
  // unless repl recreates find; keep the defined form but bound it for that case.
  for (std::size_t at = out.find(find); at != Bytes::npos; at = out.find(find)) {
    out.replace(at, find.size(), repl);
    if (repl.find(find) != std::string_view::npos) break;
  }
  return out;
}

// Negates as unsigned because the lowest 64-bit value has no positive signed counterpart.
Bytes NumberText(std::int64_t n) {
  std::uint64_t magnitude =
      n < 0 ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  return std::to_string(magnitude);
}

Bytes SignedNumberText(std::int64_t n) {
  return (n < 0 ? "-" : " ") + NumberText(n);
}

// The sign is lost and longer numbers are not cut: in width 3, -7 gives "007" and 1234 gives
// "1234".
Bytes ZeroPad(std::int64_t n, int width) {
  Bytes t = NumberText(n);
  if (static_cast<int>(t.size()) < width)
    t.insert(0, static_cast<std::size_t>(width) - t.size(), '0');
  return t;
}

Bytes CentreText(std::string_view s) {
  int room = 80 - static_cast<int>(s.size());
  if (room < 0) room = 0;
  // Round half to even: room/2 is exact or ends in .5.
  int blanks = room / 2;
  // With 77 characters room is 3 and 1.5 goes up to 2; with 75 it is 5 and 2.5 stays at 2.
  if (room % 2 == 1 && blanks % 2 == 1) ++blanks;
  return Bytes(static_cast<std::size_t>(blanks), ' ') + Bytes(s);
}

Bytes UpperCase(std::string_view s) {
  Bytes out(s);
  for (char& c : out) c = UpperChar(c);
  return out;
}

// A network without facts gives 0, not nullopt.
std::optional<int> MappedNodeNumber(Network network, std::int64_t n) {
  const NetworkFacts* facts = FactsOf(network);
  const std::int64_t result = facts ? facts->node_sign * n + facts->node_offset : 0;
  if (result < -32768 || result > 32767) return std::nullopt;
  return static_cast<int>(result);
}

std::optional<DecimalRead> ReadDecimal(std::string_view text, Sign sign) {
  // from_chars takes a '-' itself; it is refused here where none may stand.
  if (text.empty() || (text.front() == '-' && sign == Sign::kNone)) return std::nullopt;
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc()) return std::nullopt;
  return DecimalRead{value, static_cast<std::size_t>(ptr - text.data())};
}

std::optional<std::int64_t> DecimalNumber(std::string_view text) {
  const std::optional<DecimalRead> read = ReadDecimal(text);
  if (!read || read->length != text.size()) return std::nullopt;
  return read->value;
}

std::optional<std::int64_t> OptionNumber(std::string_view text) {
  // The search gives npos for empty or all-blank text; min turns that into the size, so
  // remove_prefix stays in range.
  text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
  Sign sign = Sign::kMinus;
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    sign = Sign::kNone;  // "+-5" is no number
  }
  const std::optional<DecimalRead> read = ReadDecimal(text, sign);
  if (!read || read->length != text.size()) return std::nullopt;
  return read->value;
}

int LeadingNumber16(std::string_view s) {
  s.remove_prefix(std::min(s.find_first_not_of(' '), s.size()));
  const std::optional<DecimalRead> read = ReadDecimal(s, Sign::kMinus);
  // A number out of range gives 0, not the nearest limit: " -12abc" gives -12 but "40000" gives 0.
  if (!read || read->value < -32768 || read->value > 32767) return 0;
  return static_cast<int>(read->value);
}

bool IsPlainName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name) {
    // As a signed char, a code-page letter of 128 or more would be negative and be refused as a
    // control character.
    auto u = static_cast<unsigned char>(c);
    if (u < 32 || u == 127 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?') {
      return false;
    }
  }
  return true;
}

}  // namespace pelorin
