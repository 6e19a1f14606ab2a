// Field decoders and text helpers for fixed records held as byte strings. Positions are 1-based
// (offset plus one), integers little-endian. A decoder asked for bytes past the end of its record
// fails with error 5.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/network.h"

namespace pelorin {

using Bytes = std::string;  // one byte per character, in the board's code page

Bytes FieldText(std::string_view rec, int start, int len);
int FieldByte(std::string_view rec, int pos);
int FieldInt16(std::string_view rec, int pos);
std::int32_t FieldUInt16(std::string_view rec, int pos);
std::int32_t FieldInt32(std::string_view rec, int pos);
double FieldSingle(std::string_view rec, int pos);      // Microsoft Binary Format
double FieldIeeeSingle(std::string_view rec, int pos);  // IEEE 754 single, as C compilers store it
Bytes HexBytes(std::string_view rec, int pos);

// Encoders for the little-endian integers and the Microsoft Binary Format single.
Bytes Int16Bytes(int value);  // error 6 when value does not fit 16 bits signed
Bytes UInt16Bytes(std::int32_t value);
Bytes Int32Bytes(std::int64_t value);
Bytes SingleBytes(double value);  // MBF; values too small read back as 0
// The magnitude from which a value has no MBF form (the exponent byte would pass 255).
inline constexpr double kSingleLimit = 170141183460469231731687303715884105728.0;  // 2^127

Bytes PadText(std::string_view s, int width);
Bytes TextBefore(std::string_view s, std::string_view sep);
Bytes TextAfter(std::string_view s, std::string_view sep);
Bytes ReplaceAll(std::string_view s, std::string_view find, std::string_view repl);
Bytes NumberText(std::int64_t n);  // digits of the magnitude, no sign
// The signed number form of VBBS fields and the console: a blank before a number of 0 or more,
// "-" before a negative one.
Bytes SignedNumberText(std::int64_t n);
Bytes ZeroPad(std::int64_t n, int width);
Bytes CentreText(std::string_view s);
// The one upper-casing of the program, as DOS and the boards do it: a to z only, every other byte
// (the code page's letters among them) as it is.
inline char UpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
Bytes UpperCase(std::string_view s);

// The target network's node number for WWIV node n; nothing when it does not fit 16 bits, so the
// caller can warn naming the node (and write 0).
std::optional<int> MappedNodeNumber(Network network, std::int64_t n);

// The one reader of decimal numbers in text. The number `text` starts with: its digits, with a
// '-' before them when `sign` allows one (never a '+' or a blank), and how many bytes it took;
// none when no digit starts it or the number passes 64 bits.
struct DecimalRead {
  std::int64_t value;
  std::size_t length;
};
enum class Sign : std::uint8_t { kNone, kMinus };
std::optional<DecimalRead> ReadDecimal(std::string_view text, Sign sign = Sign::kNone);
// The number that is the whole of `text`, digits only; none for anything else.
std::optional<std::int64_t> DecimalNumber(std::string_view text);
// A number as a command line gives it: the whole of `text`, with blanks before it and one sign
// ('+' or '-') before the digits, as the options have always taken them.
std::optional<std::int64_t> OptionNumber(std::string_view text);

// Leading decimal digits (optional minus) after leading blanks; none, or outside 16 bits, gives 0.
int LeadingNumber16(std::string_view s);

// A WWIV name that may become a host file or folder name: not empty, not "." or "..", no
// separators, drive colons, wildcards or control characters.
bool IsPlainName(std::string_view name);

}  // namespace pelorin
