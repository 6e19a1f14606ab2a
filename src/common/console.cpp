/*
 * Runs the dialogue of questions and answers over a screen and an answer source that the console
 * holds by reference. A question is written to the Screen and its line is read from the
 * AnswerSource; the scripted sources here pass their input through LineEditor, so that it obeys
 * the rules for typed keys. When the source asks elsewhere, the question goes there and the screen
 * gets one log line per answer. MemoryScreen keeps the rows, the cursor and the aside, which
 * Console::Clear puts back after a clear.
 */
#include "common/console.h"

#include <algorithm>
#include <utility>

#include "common/codec.h"

namespace pelorin {

// ---------------------------------------------------------------- answers

std::string AnswerValue(std::string_view line) {
  std::size_t start = line.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  line.remove_prefix(start);
  return std::string(line.substr(0, line.find(',')));
}

LineEditor::Key LineEditor::KeyOf(int byte) {
  if (byte == '\r' || byte == '\n') return Key::kEnter;
  if (byte == 8 || byte == 127) return Key::kBackspace;
  if (byte == 27) return Key::kEscape;
  return Key::kChar;
}

// A character outside 32 to 126, or one past the 255th, is dropped without an echo. Hidden input
// gets neither echo nor erasing, so nothing is erased that was never shown, but its Enter still
// ends the line on the screen.
bool LineEditor::Press(Key key, char c, Screen& screen, bool hidden) {
  switch (key) {
    case Key::kChar: {
      auto u = static_cast<unsigned char>(c);
      if (u < 32 || u > 126 || line_.size() >= 255) return false;
      line_ += c;
      if (!hidden) screen.Write(std::string_view(&c, 1));
      return false;
    }
    case Key::kBackspace:
    case Key::kLeft:
      if (!line_.empty()) {
        line_.pop_back();
        if (!hidden) screen.Backspace(1);
      }
      return false;
    case Key::kEscape:
      if (!hidden && !line_.empty()) screen.Backspace(static_cast<int>(line_.size()));
      line_.clear();
      return false;
    case Key::kEnter:
      screen.LineEnd();
      return true;
    case Key::kOther:
      return false;
  }
  return false;
}

std::string ScriptedAnswers::ReadLine(Screen& screen, bool hidden) {
  if (next_ >= lines_.size()) throw InputEnded();
  // Typed through the editor's rules, so a scripted answer behaves as typed keys would.
  LineEditor editor;
  // Each byte goes in as kChar, not through KeyOf, so a control byte in a script is dropped and
  // does not edit: "ab", byte 8, "c" gives "abc".
  for (char c : lines_[next_]) editor.Press(LineEditor::Key::kChar, c, screen, hidden);
  editor.Press(LineEditor::Key::kEnter, '\r', screen, hidden);
  ++next_;
  return editor.line();
}

std::string ScriptedKeys::ReadLine(Screen& screen, bool hidden) {
  LineEditor editor;
  while (next_ < keys_.size()) {
    char c = keys_[next_++];
    using Key = LineEditor::Key;
    Key key = LineEditor::KeyOf(static_cast<unsigned char>(c));
    if (key == Key::kEscape) {
      // Esc and '[' start a three-byte sequence, of which only a final D acts, as Left arrow. An
      // Esc without '[' stays kEscape and clears the line. If the final byte is missing, next_
      // passes the end by one and the loop stops.
      if (next_ < keys_.size() && keys_[next_] == '[') {
        char final = next_ + 1 < keys_.size() ? keys_[next_ + 1] : '\0';
        next_ += 2;
        key = final == 'D' ? Key::kLeft : Key::kOther;
      }
    }
    if (editor.Press(key, c, screen, hidden)) return editor.line();
  }
  throw InputEnded();
}

// ---------------------------------------------------------------- memory screen

MemoryScreen::MemoryScreen() : rows_(25, std::string(80, ' ')) {}

void MemoryScreen::Clear() {
  for (auto& r : rows_) r.assign(80, ' ');
  aside_ = false;
  row_ = column_ = 1;
  ++clears_;
}

void MemoryScreen::MoveTo(int row, int column) {
  row_ = std::clamp(row, 1, 25);
  column_ = std::clamp(column, 1, 80);
}

// The last row holds the aside while there is one: the rows above it scroll, so a question asked
// again and again never pushes the reason up among them.
int MemoryScreen::Bottom() const {
  return aside_ ? 24 : 25;
}

void MemoryScreen::Scroll() {
  // The rows above the bottom move up one; the top one comes round as the new, blank bottom row.
  std::rotate(rows_.begin(), rows_.begin() + 1, rows_.begin() + Bottom());
  rows_[static_cast<std::size_t>(Bottom() - 1)].assign(80, ' ');
  row_ = Bottom();
}

void MemoryScreen::Write(std::string_view text) {
  for (char c : text) {
    // The wrap waits for the next character: after 80 characters column_ is 81 and the row is
    // unchanged, so text that just fills the bottom row does not scroll it.
    if (column_ > 80) {
      column_ = 1;
      if (++row_ > Bottom()) Scroll();
    }
    rows_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = c;
    ++column_;
  }
}

void MemoryScreen::LineEnd() {
  column_ = 1;
  if (++row_ > Bottom()) Scroll();
}

void MemoryScreen::Backspace(int count) {
  for (int i = 0; i < count && column_ > 1; ++i) {
    --column_;
    rows_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] = ' ';
  }
}

// Empty text blanks row 25 and gives it back to the scrolling rows. It is not added to asides_, a
// history that Clear leaves alone.
void MemoryScreen::Aside(std::string_view text) {
  if (!text.empty()) asides_.emplace_back(text);
  rows_[24] = PadText(text, 80);
  aside_ = !text.empty();
}

std::string MemoryScreen::Row(int row) const {
  return rows_.at(static_cast<std::size_t>(row - 1));
}

std::string MemoryScreen::Text(int row, int column, int width) const {
  return rows_.at(static_cast<std::size_t>(row - 1))
      .substr(static_cast<std::size_t>(column - 1), static_cast<std::size_t>(width));
}

// ---------------------------------------------------------------- masks

std::string TextMask(std::string_view text, int width) {
  return PadText(text, width);
}

std::string NumberMask(std::int64_t n) {
  std::string digits = std::to_string(n);
  // 7 gives "  7", -12 gives "-12" and 1234 gives "%1234"; a minus takes one of the three places.
  if (digits.size() <= 3) return std::string(3 - digits.size(), ' ') + digits;
  return "%" + digits;
}

// ---------------------------------------------------------------- console

void Console::Clear() {
  // The places are blank now; widths kept from before would pad new fields with blanks over their
  // neighbours.
  widths_.clear();
  screen_.Clear();
  // A refusal goes before the notice. A stream is left out below, because there the same line
  // would be printed again.
  const std::string& aside = refusal_.empty() ? notice_ : refusal_;
  if (screen_.Positioned() && !aside.empty()) screen_.Aside(aside);
}

void Console::Print(std::string_view text) {
  screen_.Write(text);
}

void Console::PrintLine(std::string_view text) {
  screen_.Write(text);
  screen_.LineEnd();
}

void Console::LineEnd() {
  screen_.LineEnd();
}

void Console::MoveTo(int row, int column) {
  screen_.MoveTo(row, column);
}

void Console::PrintAt(int row, int column, std::string_view text) {
  screen_.MoveTo(row, column);
  screen_.Write(text);
}

void Console::Field(int row, int column, const std::string& text) {
  // A new place starts at width 0. After "%1234", "  7" is padded to 5 to cover the old digits,
  // but 3 is stored, as the added blanks need no covering next time.
  std::size_t& before = widths_[{row, column}];
  std::string shown = text;
  if (shown.size() < before) shown.resize(before, ' ');
  before = text.size();
  screen_.MoveTo(row, column);
  screen_.Write(shown);
}

void Console::TextField(int row, int column, int width, std::string_view text) {
  Field(row, column, TextMask(text, width));
}

void Console::NumberField(int row, int column, std::int64_t n) {
  Field(row, column, NumberMask(n));
}

std::string Console::AskLine(std::string_view question, bool hidden, std::string_view ending,
                             std::string_view label) {
  answers_.Asked(std::string(question) + std::string(ending));
  // Asked on the terminal while the screen is a log: the log gets one line for the answer.
  if (answers_.AsksElsewhere()) {
    std::string line = answers_.ReadLine(screen_, hidden);
    // A hidden answer is replaced by empty text before it gets to the log, which then says "(not
    // shown)".
    LogAnswer(question, label, hidden ? "" : line);
    return line;
  }
  screen_.Write(question);
  screen_.Write(ending);
  screen_.Flush();
  return answers_.ReadLine(screen_, hidden);
}

std::string Console::GivenLine(std::string_view question, std::string_view line, bool hidden,
                               std::string_view label) {
  // Through the answer-line rules, as if typed.
  MemoryScreen scratch;
  // Reading through ScriptedAnswers applies the 255 limit and drops unprintable bytes, so the
  // result can be shorter than line. When the question is asked elsewhere, scratch takes the echo.
  ScriptedAnswers typed({std::string(line)});
  if (answers_.AsksElsewhere()) {
    std::string taken = typed.ReadLine(scratch, hidden);
    answers_.Asked(std::string(question) + "? " + (hidden ? "" : taken) + "\r\n");
    LogAnswer(question, label, hidden ? "" : taken);
    return taken;
  }
  screen_.Write(question);
  screen_.Write("? ");
  answers_.Asked(std::string(question) + "? ");
  std::string taken = typed.ReadLine(screen_, hidden);
  screen_.Flush();
  return taken;
}

void Console::Tell(std::string_view line) {
  if (answers_.AsksElsewhere()) {
    answers_.Asked(std::string(line) + "\r\n");
    return;
  }
  PrintLine(line);
}

void Console::LogAnswer(std::string_view question, std::string_view label, std::string_view shown) {
  screen_.Write(label.empty() ? question : label);
  screen_.Write(": ");
  screen_.Write(shown.empty() ? "(not shown)" : shown);
  screen_.LineEnd();
  screen_.Flush();
}

void Console::Refuse(const std::string& why, bool shown) {
  // Accepting an answer while no refusal stands leaves the screen alone.
  if (why.empty() && refusal_.empty()) return;
  refusal_ = why;
  if (!shown) return;
  // Clearing in a stream stops here, as going on would print the notice again. On a screen it puts
  // the notice back in place of the refusal.
  if (why.empty() && !screen_.Positioned()) return;
  screen_.Aside(why.empty() ? notice_ : why);
}

void Console::Notice(const std::string& text) {
  notice_ = text;
  screen_.Aside(text);
}

bool Console::BannerWanted() {
  if (screen_.Positioned()) return true;
  // The exchange sets the flag and returns the old one, so in a stream the first call gives true
  // and later ones false. Asking uses up the banner.
  return !std::exchange(banner_shown_, true);
}

void Console::Finish() {
  screen_.Flush();
}

void ShowBanner(Console& console) {
  // The clear comes first and happens even when the banner is left out.
  console.Clear();
  if (!console.BannerWanted()) return;
  console.PrintLine("Pelorin v5.0");
  console.LineEnd();
  console.PrintLine("WWIV to VBBS conversion");
  console.PrintLine("Users, votes, messages, mail, files and text sections carried across");
  console.PrintLine("Made by the Pelorin developers for the sysops who keep DOS boards alive");
  console.LineEnd();
}

}  // namespace pelorin
