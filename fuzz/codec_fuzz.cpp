// The field decoders and text helpers on arbitrary bytes: they either decode or fail with the
// program's own error, never anything else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "common/codec.h"
#include "common/error.h"
#include "common/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string rec(reinterpret_cast<const char*>(data), size);
  for (int pos = 0; pos <= static_cast<int>(size) + 1; ++pos) {
    try {
      (void)pelorin::FieldText(rec, pos, static_cast<int>(size) - pos);
      (void)pelorin::FieldInt16(rec, pos);
      (void)pelorin::FieldUInt16(rec, pos);
      (void)pelorin::FieldInt32(rec, pos);
      (void)pelorin::FieldSingle(rec, pos);
      (void)pelorin::HexBytes(rec, pos);
      (void)pelorin::GetBit(rec, pelorin::Field{pos - 1, 1, pelorin::Enc::kByte}, pos & 7);
    } catch (const pelorin::DosError& e) {
      if (e.number() != 5) __builtin_trap();
    }
  }
  (void)pelorin::LeadingNumber16(rec);
  (void)pelorin::IsPlainName(rec);
  (void)pelorin::ReplaceAll(rec, " ", "");
  if (rec.size() <= 80) (void)pelorin::CentreText(rec);
  return 0;
}
