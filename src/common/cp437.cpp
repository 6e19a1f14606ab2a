/*
 * Turns code page 437 bytes into text fit to show, choosing for each byte between passing it on,
 * its UTF-8 glyph and a \xHH escape. ShownLines cuts its text at the line feeds and hands the
 * pieces to ShownText, which makes that choice from the byte's value and the form. Nothing is kept
 * between calls, and the glyph table is constant.
 */
#include "common/cp437.h"

#include <cstdio>

namespace pelorin {
namespace {

// What DOS shows for each byte of code page 437, in UTF-8: the control bytes as their glyphs
// (0 as a blank), the upper half as the code page's letters, lines and blocks.
constexpr const char* kGlyphs[256] = {
    " ",      "\u263A", "\u263B", "\u2665", "\u2666", "\u2663", "\u2660", "\u2022",  // 00
    "\u25D8", "\u25CB", "\u25D9", "\u2642", "\u2640", "\u266A", "\u266B", "\u263C",  // 08
    "\u25BA", "\u25C4", "\u2195", "\u203C", "\u00B6", "\u00A7", "\u25AC", "\u21A8",  // 10
    "\u2191", "\u2193", "\u2192", "\u2190", "\u221F", "\u2194", "\u25B2", "\u25BC",  // 18
    " ",      "!",      "\"",     "#",      "$",      "%",      "&",      "'",       // 20
    "(",      ")",      "*",      "+",      ",",      "-",      ".",      "/",       // 28
    "0",      "1",      "2",      "3",      "4",      "5",      "6",      "7",       // 30
    "8",      "9",      ":",      ";",      "<",      "=",      ">",      "?",       // 38
    "@",      "A",      "B",      "C",      "D",      "E",      "F",      "G",       // 40
    "H",      "I",      "J",      "K",      "L",      "M",      "N",      "O",       // 48
    "P",      "Q",      "R",      "S",      "T",      "U",      "V",      "W",       // 50
    "X",      "Y",      "Z",      "[",      "\\",     "]",      "^",      "_",       // 58
    "`",      "a",      "b",      "c",      "d",      "e",      "f",      "g",       // 60
    "h",      "i",      "j",      "k",      "l",      "m",      "n",      "o",       // 68
    "p",      "q",      "r",      "s",      "t",      "u",      "v",      "w",       // 70
    "x",      "y",      "z",      "{",      "|",      "}",      "~",      "\u2302",  // 78
    "\u00C7", "\u00FC", "\u00E9", "\u00E2", "\u00E4", "\u00E0", "\u00E5", "\u00E7",  // 80
    "\u00EA", "\u00EB", "\u00E8", "\u00EF", "\u00EE", "\u00EC", "\u00C4", "\u00C5",  // 88
    "\u00C9", "\u00E6", "\u00C6", "\u00F4", "\u00F6", "\u00F2", "\u00FB", "\u00F9",  // 90
    "\u00FF", "\u00D6", "\u00DC", "\u00A2", "\u00A3", "\u00A5", "\u20A7", "\u0192",  // 98
    "\u00E1", "\u00ED", "\u00F3", "\u00FA", "\u00F1", "\u00D1", "\u00AA", "\u00BA",  // A0
    "\u00BF", "\u2310", "\u00AC", "\u00BD", "\u00BC", "\u00A1", "\u00AB", "\u00BB",  // A8
    "\u2591", "\u2592", "\u2593", "\u2502", "\u2524", "\u2561", "\u2562", "\u2556",  // B0
    "\u2555", "\u2563", "\u2551", "\u2557", "\u255D", "\u255C", "\u255B", "\u2510",  // B8
    "\u2514", "\u2534", "\u252C", "\u251C", "\u2500", "\u253C", "\u255E", "\u255F",  // C0
    "\u255A", "\u2554", "\u2569", "\u2566", "\u2560", "\u2550", "\u256C", "\u2567",  // C8
    "\u2568", "\u2564", "\u2565", "\u2559", "\u2558", "\u2552", "\u2553", "\u256B",  // D0
    "\u256A", "\u2518", "\u250C", "\u2588", "\u2584", "\u258C", "\u2590", "\u2580",  // D8
    "\u03B1", "\u00DF", "\u0393", "\u03C0", "\u03A3", "\u03C3", "\u00B5", "\u03C4",  // E0
    "\u03A6", "\u0398", "\u03A9", "\u03B4", "\u221E", "\u03C6", "\u03B5", "\u2229",  // E8
    "\u2261", "\u00B1", "\u2265", "\u2264", "\u2320", "\u2321", "\u00F7", "\u2248",  // F0
    "\u00B0", "\u2219", "\u00B7", "\u221A", "\u207F", "\u00B2", "\u25A0", "\u00A0",  // F8
};

// 127 is left out here and is below 128 as well, so ShownText escapes it in every form but
// kGlyphs, which shows the table's glyph.
bool Printable(unsigned char u) {
  return u >= 32 && u < 127;
}

// Adds four characters: byte 27 becomes \x1B. An unsigned char is at most FF, so two digits are
// enough and the text fits the buffer with its NUL.
void Escape(std::string& out, unsigned char u) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
  out += escaped;
}

}  // namespace

// The view points at a string literal, so it stays valid for the whole run. Byte 0 gives a blank,
// not an empty view.
std::string_view Cp437Glyph(unsigned char byte) {
  return kGlyphs[byte];
}

std::string ShownText(std::string_view bytes, TextForm form) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    // Where char is signed, byte 0x82 would be -126: it would miss the upper half and index before
    // the table.
    const auto u = static_cast<unsigned char>(c);
    const bool upper = u >= 128;
    if (Printable(u) || (form == TextForm::kControlsEscaped && upper)) {
      out += c;
    } else if (form == TextForm::kGlyphs || (form == TextForm::kUtf8 && upper)) {
      out += kGlyphs[u];
    } else {
      Escape(out, u);
    }
  }
  return out;
}

std::string ShownLines(std::string_view text, TextForm form) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    // The line feed is taken out before ShownText sees it, which would make it a glyph or \x0A. A
    // carriage return stays in the piece: "a\r\n" under kEscaped gives a\x0D and a line feed.
    const std::size_t end = text.find('\n');
    out += ShownText(text.substr(0, end), form);
    // The last piece had no line feed, so none is added.
    if (end == std::string_view::npos) break;
    out += '\n';
    text.remove_prefix(end + 1);
  }
  return out;
}

}  // namespace pelorin
