// SHA-256 of a stream of bytes, fed in pieces (nettle's implementation).
#pragma once

#include <nettle/sha2.h>

#include <string>
#include <string_view>

namespace pelorin::verify {

class Sha256 {
 public:
  Sha256() { sha256_init(&context_); }
  void Add(std::string_view bytes) {
    sha256_update(&context_, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
  }
  // The digest as 64 lower-case hex digits; the hash starts afresh after it.
  std::string Hex();

 private:
  sha256_ctx context_;
};

}  // namespace pelorin::verify
