/*
 * Writes the finished digest as hex text, the high half of each byte first: byte 0x4f becomes
 * "4f".
 */
#include "verify/sha256.h"

namespace pelorin::verify {

std::string Sha256::Hex() {
  std::uint8_t digest[SHA256_DIGEST_SIZE];
  sha256_digest(&context_, sizeof digest, digest);  // also starts the context afresh
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * sizeof digest);
  for (std::uint8_t b : digest) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

}  // namespace pelorin::verify
