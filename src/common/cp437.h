// Board text is bytes of the DOS code page 437. How it is shown is decided in one place, so that
// no byte of a board reaches a terminal as a command: a UTF-8 terminal gets the code page's
// glyphs, anything else sees every byte outside printable ASCII escaped as \xHH.
#pragma once

#include <string>
#include <string_view>

namespace pelorin {

enum class TextForm {
  kGlyphs,           // every byte as DOS shows it, control bytes included: a UTF-8 screen
  kUtf8,             // control bytes escaped, the upper half as glyphs: warnings, the report
  kEscaped,          // every byte outside 32 to 126 escaped: a terminal or a log not UTF-8
  kControlsEscaped,  // control bytes escaped, the upper half as it is: a problem as it is kept,
                     // for each place it is shown to show in its own form
};

// The byte's glyph, in UTF-8.
std::string_view Cp437Glyph(unsigned char byte);

std::string ShownText(std::string_view bytes, TextForm form);
// ShownText line by line: the line ends stay line ends.
std::string ShownLines(std::string_view text, TextForm form);

// How text written to `fd` is shown: glyphs on a terminal of a UTF-8 locale, else escaped.
TextForm FormFor(int fd, bool glyphs = false);

}  // namespace pelorin
