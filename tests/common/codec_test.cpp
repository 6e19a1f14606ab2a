/*
 * Checks the helpers that turn the bytes and texts of fixed-layout records into values and back,
 * mostly with tables of inputs and expected results walked in a loop. The raw decoders take a
 * position counted from 1, while a `Field` holds an offset counted from 0, so one byte goes by two
 * numbers here. Input that cannot be converted shows as an empty optional, a DosError or a plain
 * 0, depending on the helper. A field descriptor that does not fit its record or its use must
 * instead stop the program, which is tested only where assertions are compiled in.
 */
#include "common/codec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "common/error.h"
#include "common/record.h"

namespace pelorin {
namespace {

// Takes ints so that bytes above 0x7F can stand in a braced list, where a char element would be a
// narrowing error if char is signed.
Bytes B(std::initializer_list<int> bytes) {
  Bytes out;
  for (int b : bytes) out += static_cast<char>(b);
  return out;
}

TEST(FieldDecoders, ReadLittleEndianAndTexts) {
  Bytes rec = B({0xFF, 0xFF, 0x34, 0x12, 'A', 'B', 0, 'C', 0x80});
  EXPECT_EQ(FieldInt16(rec, 1), -1);
  EXPECT_EQ(FieldUInt16(rec, 1), 65535);
  EXPECT_EQ(FieldInt16(rec, 3), 0x1234);
  // The low word comes first: FF FF, then 34 12, gives 0x1234FFFF.
  EXPECT_EQ(FieldInt32(rec, 1), 0x1234FFFF);
  EXPECT_EQ(FieldText(rec, 5, 4), "AB");
  EXPECT_EQ(FieldText(rec, 7, 2), "");         // first byte NUL
  EXPECT_EQ(FieldText(rec, 8, 5), "C\x80");    // cut by the end of the record
  EXPECT_EQ(FieldText(rec, 20, 5), "");        // past the end
  EXPECT_EQ(FieldText("AB  ", 1, 4), "AB  ");  // no NUL: all bytes, blanks kept
  // Offset 8 is the byte the decoders above call position 9: 0x80, with only bit 7 set.
  EXPECT_TRUE(GetBit(rec, Field{8, 1, Enc::kByte}, 7));
  EXPECT_FALSE(GetBit(rec, Field{8, 1, Enc::kByte}, 0));
  EXPECT_TRUE(GetBit(rec, Field{2, 2, Enc::kUInt16}, 12));  // 0x1234: bit 12 of the word
}

// The numeric cases ask for at least one byte more than the text holds: the single at position 2
// of "abcd" finds three of its four. Text is the exception, since running past the end only
// shortens it, so its failing case needs a negative length.
TEST(FieldDecoders, FailWithErrorFivePastTheEnd) {
  struct Case {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"byte", [] { FieldByte("ab", 3); }},
      {"int16", [] { FieldInt16("abc", 3); }},
      {"uint16", [] { FieldUInt16("a", 1); }},
      {"int32", [] { FieldInt32("abc", 1); }},
      {"single", [] { FieldSingle("abcd", 2); }},
      {"hex", [] { HexBytes("abc", 1); }},
      {"position 0", [] { FieldByte("abc", 0); }},
      {"negative length", [] { FieldText("abc", 1, -1); }},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      // Not fatal, so the remaining cases still run when one decoder wrongly succeeds.
      ADD_FAILURE() << c.what << " did not fail";
    } catch (const DosError& e) {
      EXPECT_EQ(e.number(), 5) << c.what;
    }
  }
}

// The last byte is the exponent, 0x81 standing for 2^0, and the top bit of the third byte is the
// sign, over an implied leading 1. So 0x20, 0x84 is 1.25 * 2^3 = 10. Exponent byte 2 would be
// about 2^-127, below the smallest normal IEEE single, and is expected to read as 0.
TEST(FieldSingle, DecodesMicrosoftBinaryFormat) {
  struct Case {
    Bytes bytes;
    double value;
  } cases[] = {
      {B({0, 0, 0, 0x81}), 1.0},     {B({0, 0, 0, 0x82}), 2.0}, {B({0, 0, 0x80, 0x81}), -1.0},
      {B({0, 0, 0x20, 0x84}), 10.0}, {B({0, 0, 0, 0x80}), 0.5}, {B({1, 2, 3, 2}), 0.0},
      {B({0, 0, 0, 0}), 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(FieldSingle(c.bytes, 1), c.value);
    // Several byte patterns decode to 0, so zero cannot be expected to give its own bytes back.
    if (c.value != 0.0) {
      EXPECT_EQ(SingleBytes(c.value), c.bytes);
    }
  }
  // Compared as floats because 3.14159 and 1e-30 lose digits in a four-byte number.
  for (double v : {3.14159, -1234.5, 1e-30, 65536.25}) {
    EXPECT_FLOAT_EQ(static_cast<float>(FieldSingle(SingleBytes(v), 1)), static_cast<float>(v));
  }
}

TEST(HexBytes, DropsTrailingZeroBytesButNeverTheFirst) {
  struct Case {
    Bytes bytes;
    const char* hex;
  } cases[] = {
      {B({0x12, 0, 0, 0}), "12"},           {B({0, 0, 0, 0}), "00"},
      {B({1, 2, 0, 3}), "01020003"},        {B({0, 1, 0, 0}), "0001"},
      {B({0xAB, 0xCD, 0xEF, 0}), "ABCDEF"},
  };
  // Four bytes are read from position 1. Only zeros at the end go: 01 02 00 03 keeps its inner 00,
  // and four zeros still leave "00".
  for (const auto& c : cases) EXPECT_EQ(HexBytes(c.bytes, 1), c.hex);
}

TEST(TextHelpers, PadSplitReplaceNumbers) {
  EXPECT_EQ(PadText("", 8), "        ");
  EXPECT_EQ(PadText("abc", 0), "");
  EXPECT_EQ(PadText("abcdef", 3), "abc");
  EXPECT_EQ(PadText("ab", 4), "ab  ");
  EXPECT_EQ(TextBefore("Joe #12", " #"), "Joe");
  EXPECT_EQ(TextAfter("Joe #12", " #"), "12");
  EXPECT_EQ(TextAfter("Joe #", " #"), "");
  // Without the separator both halves return the whole text, so a caller cannot tell from the
  // result that it was absent.
  EXPECT_EQ(TextAfter("Joe", " #"), "Joe");
  EXPECT_EQ(TextBefore("Joe", " #"), "Joe");
  EXPECT_EQ(ReplaceAll(" a b  c ", " ", ""), "abc");
  EXPECT_EQ(NumberText(0), "0");
  // NumberText drops the sign; SignedNumberText keeps a place for it, blank when the number is not
  // negative.
  EXPECT_EQ(NumberText(-42), "42");
  EXPECT_EQ(SignedNumberText(0), " 0");
  EXPECT_EQ(SignedNumberText(-42), "-42");
  EXPECT_EQ(ZeroPad(7, 4), "0007");
  EXPECT_EQ(ZeroPad(12345, 4), "12345");
  // '{' follows 'z' and '@' precedes 'A' in ASCII, so a range check off by one at either place
  // would show here.
  EXPECT_EQ(UpperCase("abz{AZ@"), "ABZ{AZ@");
}

// The indent is (80 - length) / 2. Length 11 gives 34.5 and 13 gives 33.5, both 34; truncating
// would make the second 33, and rounding halves up would make the first 35.
TEST(TextHelpers, CentreRoundsHalvesToEven) {
  struct Case {
    int length;
    int blanks;
  } cases[] = {{10, 35}, {11, 34}, {13, 34}, {9, 36}, {80, 0}, {0, 40}, {79, 0}, {77, 2}};
  for (const auto& c : cases) {
    Bytes s(c.length, 'x');
    EXPECT_EQ(CentreText(s), Bytes(c.blanks, ' ') + s) << c.length;
  }
}

// The result must fit a signed 16-bit integer. WWIVnet adds 10000, so 22767 lands exactly on 32767
// and 22768 is refused; WWIVlink negates, and -65535 is too low.
TEST(MappedNodeNumber, MapsByNetworkAndRefusesWhatDoesNotFit) {
  EXPECT_EQ(MappedNodeNumber(Network::kWwivnet, 1), 10001);
  EXPECT_EQ(MappedNodeNumber(Network::kWwivlink, 1), -1);
  EXPECT_EQ(MappedNodeNumber(Network::kNone, 1), 0);
  EXPECT_EQ(MappedNodeNumber(Network::kWwivnet, 22767), 32767);
  EXPECT_EQ(MappedNodeNumber(Network::kWwivnet, 22768), std::nullopt);
  EXPECT_EQ(MappedNodeNumber(Network::kWwivlink, 65535), std::nullopt);
}

TEST(ReadDecimal, ReadsTheNumberATextStartsWith) {
  struct Case {
    const char* text;
    Sign sign;
    std::optional<std::int64_t> value;
    // Characters consumed, with sign and leading zeros: "00042" counts 5. It is not compared for
    // refused texts.
    std::size_t length;
  };
  const Case cases[] = {
      {"0", Sign::kNone, 0, 1},
      {"813", Sign::kNone, 813, 3},
      {"00042", Sign::kNone, 42, 5},
      {"12abc", Sign::kNone, 12, 2},
      {"9223372036854775807", Sign::kNone, INT64_C(9223372036854775807), 19},
      {"-5", Sign::kMinus, -5, 2},
      {"-9223372036854775808", Sign::kMinus, INT64_MIN, 20},
      {"-5", Sign::kNone, std::nullopt, 0},
      {"", Sign::kNone, std::nullopt, 0},
      {"-", Sign::kMinus, std::nullopt, 0},
      {"--5", Sign::kMinus, std::nullopt, 0},
      {"+5", Sign::kMinus, std::nullopt, 0},
      {" 5", Sign::kNone, std::nullopt, 0},
      {"x1", Sign::kNone, std::nullopt, 0},
      {"9223372036854775808", Sign::kNone, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const std::optional<DecimalRead> read = ReadDecimal(c.text, c.sign);
    // Fatal on purpose: past this line a present `read` implies a present `c.value`, so both can
    // be dereferenced.
    ASSERT_EQ(read.has_value(), c.value.has_value()) << '"' << c.text << '"';
    if (!read) continue;
    EXPECT_EQ(read->value, *c.value) << c.text;
    EXPECT_EQ(read->length, c.length) << c.text;
  }
  EXPECT_EQ(DecimalNumber("65535"), 65535);
  EXPECT_EQ(DecimalNumber("007"), 7);
  // Unlike ReadDecimal, which stops at the first other character, DecimalNumber wants the whole
  // text to be digits.
  for (const char* refused : {"", "12 ", " 12", "-12", "+12", "1a", "0x10"}) {
    EXPECT_EQ(DecimalNumber(refused), std::nullopt) << '"' << refused << '"';
  }
}

// Blanks are accepted before the number but not after it, and a number too large for 64 bits is
// refused rather than clamped.
TEST(OptionNumber, TakesBlanksAndOneSignBeforeTheDigits) {
  const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
      {"60", 60},
      {" 5", 5},
      {"\t\n\v\f\r7", 7},
      {"+5", 5},
      {"-5", -5},
      {"-0", 0},
      {"007", 7},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"-+5", std::nullopt},
      {"5 ", std::nullopt},
      {"5s", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& [text, value] : cases)
    EXPECT_EQ(OptionNumber(text), value) << '"' << text << '"';
}

TEST(TextHelpers, LeadingNumberAndPlainNames) {
  EXPECT_EQ(LeadingNumber16("  123abc"), 123);
  EXPECT_EQ(LeadingNumber16("-5"), -5);
  EXPECT_EQ(LeadingNumber16("x1"), 0);
  // Out of range gives 0, the same as no number at all, so 0 alone does not say which it was.
  EXPECT_EQ(LeadingNumber16("70000"), 0);
  EXPECT_EQ(LeadingNumber16(""), 0);
  EXPECT_EQ(LeadingNumber16("32767"), 32767);
  EXPECT_EQ(LeadingNumber16("-32768"), -32768);
  EXPECT_EQ(LeadingNumber16("-32769"), 0);
  EXPECT_EQ(LeadingNumber16("- 5"), 0);
  EXPECT_EQ(LeadingNumber16("+5"), 0);
  EXPECT_EQ(LeadingNumber16("99999999999999999999"), 0);
  for (const char* bad : {"", ".", "..", "A\\B", "A/B", "C:X", "*.*", "A?", "A\tB"}) {
    EXPECT_FALSE(IsPlainName(bad)) << bad;
  }
  // Where char is signed, "\x80" is negative, and a bare comparison with the blank would take it
  // for a control byte.
  for (const char* good : {"GENERAL", "my file.zip", "A.B.C", "\x80name"}) {
    EXPECT_TRUE(IsPlainName(good)) << good;
  }
}

namespace demo_record {
constexpr Field kName{0, 8, Enc::kText};
constexpr Field kLevel{8, 2, Enc::kInt16};
constexpr Field kCount{10, 4, Enc::kInt32};
// The fields end at byte 14, leaving two bytes that no field claims, so the test can see that the
// builder zeroes them.
constexpr int kSize = 16;
}  // namespace demo_record

TEST(RecordBuilder, BuildsFieldByField) {
  Bytes rec = RecordBuilder(demo_record::kSize)
                  .Text(demo_record::kName, "VERYLONGNAME")
                  .Int(demo_record::kLevel, -2)
                  .Int(demo_record::kCount, 70000)
                  .bytes();
  EXPECT_EQ(rec.size(), 16u);
  EXPECT_EQ(GetText(rec, demo_record::kName), "VERYLONG");
  // 70000 needs more than 16 bits, so it would come back changed if the four-byte field were
  // written as a word.
  EXPECT_EQ(GetInt(rec, demo_record::kLevel), -2);
  EXPECT_EQ(GetInt(rec, demo_record::kCount), 70000);
  EXPECT_EQ(rec.substr(14), Bytes(2, '\0'));
  // A value too large for its field is an error that can be caught, unlike the misplaced fields
  // below.
  EXPECT_THROW(RecordBuilder(16).Int(demo_record::kLevel, 40000), DosError);
}

#ifndef NDEBUG  // assertions
// Every record table is checked when it is compiled, so a field outside the record is a fault of
// the program: it stops it rather than fail as a board's fault would.
TEST(RecordBuilderDeathTest, AFieldOutsideTheRecordIsAFaultOfTheProgram) {
  // The second argument is matched against the assertion's message, so renaming `bytes_` or
  // `offset` in the checked expressions breaks these tests. Here the field ends at byte 14 of a
  // 12-byte record.
  EXPECT_DEATH(RecordBuilder(12).Int(demo_record::kCount, 1), "bytes_");
  EXPECT_DEATH(RecordBuilder(4).Text(demo_record::kName, "X"), "bytes_");
  EXPECT_DEATH(RecordBuilder(16).Raw(Field{-1, 2, Enc::kBytes}, "X"), "offset");
}
// So is an integer asked of a field that holds no integer.
TEST(RecordBuilderDeathTest, AnIntegerOfAnotherFieldIsAFaultOfTheProgram) {
  const Bytes rec(16, 'A');
  EXPECT_DEATH((void)GetInt(rec, demo_record::kName), "not an integer field");
  EXPECT_DEATH(RecordBuilder(16).Int(demo_record::kName, 1), "not an integer field");
  // A single is four bytes wide like an int32, so the encoding must decide, not the width.
  EXPECT_DEATH(RecordBuilder(16).Int(Field{0, 4, Enc::kSingle}, 1), "not an integer field");
}
#endif

}  // namespace
}  // namespace pelorin
