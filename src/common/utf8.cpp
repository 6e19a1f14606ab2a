/*
 * Turns raw DOS text into printable UTF-8: control bytes are made visible first, and the result
 * goes through iconv only when a byte of 128 or more is left.
 */
#include "common/utf8.h"

#include <iconv.h>

#include <algorithm>

#include "common/console.h"

namespace pelorin {
namespace {

std::string FromCodePage(const std::string& text) {
  iconv_t cd = iconv_open("UTF-8", "CP437");
  if (cd == reinterpret_cast<iconv_t>(-1)) return text;
  // Four output bytes for each input byte are ample, since a code page 437 character takes at most
  // three in UTF-8: 10 bytes of text get room for 40.
  std::string in(text), out(text.size() * 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  std::size_t left = in.size(), room = out.size();
  const bool failed = iconv(cd, &src, &left, &dst, &room) == static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!failed) {
    out.resize(out.size() - room);
    return out;
  }
  // No code page to hand: the high bytes at least must not make the file invalid UTF-8.
  std::string ascii(text);
  for (char& c : ascii) {
    if (static_cast<unsigned char>(c) >= 128) c = '?';
  }
  return ascii;
}

}  // namespace

std::string ReportText(std::string_view bytes) {
  std::string plain = VisibleText(bytes);
  const bool high = std::any_of(plain.begin(), plain.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 128; });
  return high ? FromCodePage(plain) : plain;
}

}  // namespace pelorin
