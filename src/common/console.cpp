#include "common/console.h"

#include <algorithm>
#include <cstdio>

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
  row_ = column_ = 1;
  ++clears_;
}

void MemoryScreen::MoveTo(int row, int column) {
  row_ = std::clamp(row, 1, 25);
  column_ = std::clamp(column, 1, 80);
}

void MemoryScreen::Scroll() {
  rows_.erase(rows_.begin());
  rows_.emplace_back(80, ' ');
  row_ = 25;
}

void MemoryScreen::Write(std::string_view text) {
  for (char c : text) {
    if (column_ > 80) {
      column_ = 1;
      if (++row_ > 25) Scroll();
    }
    rows_[row_ - 1][column_ - 1] = c;
    ++column_;
  }
}

void MemoryScreen::LineEnd() {
  column_ = 1;
  if (++row_ > 25) Scroll();
}

void MemoryScreen::Backspace(int count) {
  for (int i = 0; i < count && column_ > 1; ++i) {
    --column_;
    rows_[row_ - 1][column_ - 1] = ' ';
  }
}

void MemoryScreen::Aside(std::string_view text) {
  if (!text.empty()) asides_.emplace_back(text);
  rows_[24] = PadText(text, 80);
}

std::string MemoryScreen::Row(int row) const {
  return rows_.at(row - 1);
}

std::string MemoryScreen::Text(int row, int column, int width) const {
  return rows_.at(row - 1).substr(column - 1, width);
}

// ---------------------------------------------------------------- masks

std::string TextMask(std::string_view text, int width) {
  return PadText(text, width);
}

std::string NumberMask(std::int64_t n) {
  std::string digits = std::to_string(n);
  if (digits.size() <= 3) return std::string(3 - digits.size(), ' ') + digits;
  return "%" + digits;
}

// ---------------------------------------------------------------- progress lines

namespace {

// The progress rows a stream of lines tells apart by their subject.
struct ProgressRow {
  int row;
  const char* subject;  // before the item's name; "" for the users, which are only counted
  const char* one;      // what is counted, singular and plural
  const char* many;
};
constexpr ProgressRow kProgressRows[] = {
    {17, "", "user", "users"},
    {18, "sub-board ", "message", "messages"},
    {19, "file area ", "file", "files"},
    {20, "text section ", "text", "texts"},
};
constexpr int kCountColumn = 50;  // the running count of a message area
constexpr int kFileColumn = 51;   // the file being handled in a file area or text section
constexpr const char* kMailArea = "Electronic Mail";

const ProgressRow* RowOf(int row) {
  for (const auto& r : kProgressRows) {
    if (r.row == row) return &r;
  }
  return nullptr;
}

std::string Counted(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

bool ProgressLines::Takes(int row, int column) const {
  if (!RowOf(row)) return false;
  return column == 1 || (column == kFileColumn && row != 18 && row_ == row);
}

bool ProgressLines::Continues(int row, int column) const {
  return row_ == row && (row == 17 || column != 1);
}

void ProgressLines::Field(int row, int column, std::string_view text) {
  if (!Continues(row, column)) {
    row_ = row;
    name_.assign(text);
    count_ = 0;
  }
  // A user, or a file handled in the area.
  if (row == 17 || column != 1) ++count_;
}

bool ProgressLines::Number(int row, int column, std::int64_t n) {
  if (row != 18 || column != kCountColumn || row_ != 18) return false;
  count_ = n;
  return true;
}

std::string ProgressLines::Finish() {
  if (row_ == 0) return {};
  const ProgressRow* r = RowOf(row_);
  std::string line;
  if (row_ == 17) {
    line = std::string(r->many) + ": " + std::to_string(count_);
  } else if (row_ == 18 && name_ == kMailArea) {
    line = name_ + ": " + Counted(count_, "letter", "letters");
  } else {
    line = r->subject + name_ + ": " + Counted(count_, r->one, r->many);
  }
  row_ = 0;
  return line;
}

// ---------------------------------------------------------------- console

bool Console::EndProgress() {
  std::string line = progress_.Finish();
  if (line.empty()) return false;
  // Left open as the screen leaves the cursor after a field: what comes next ends it, and text
  // printed next starts on a line of its own.
  if (!screen_.AtLineStart()) screen_.LineEnd();
  screen_.Write(line);
  return true;
}

void Console::Clear() {
  EndProgress();
  widths_.clear();
  screen_.Clear();
  const std::string& aside = refusal_.empty() ? notice_ : refusal_;
  if (screen_.Positioned() && !aside.empty()) screen_.Aside(aside);
}

void Console::Print(std::string_view text) {
  if (EndProgress()) screen_.LineEnd();
  screen_.Write(text);
}

void Console::PrintLine(std::string_view text) {
  if (EndProgress()) screen_.LineEnd();
  screen_.Write(text);
  screen_.LineEnd();
}

void Console::LineEnd() {
  EndProgress();
  screen_.LineEnd();
}

void Console::MoveTo(int row, int column) {
  EndProgress();
  screen_.MoveTo(row, column);
}

void Console::PrintAt(int row, int column, std::string_view text) {
  EndProgress();
  screen_.MoveTo(row, column);
  screen_.Write(text);
}

void Console::Field(int row, int column, const std::string& text) {
  std::size_t& before = widths_[{row, column}];
  std::string shown = text;
  if (shown.size() < before) shown.resize(before, ' ');
  before = text.size();
  screen_.MoveTo(row, column);
  screen_.Write(shown);
}

void Console::TextField(int row, int column, int width, std::string_view text) {
  if (!screen_.Positioned()) {
    std::size_t end = text.find_last_not_of(' ');
    std::string_view name = end == std::string_view::npos ? "" : text.substr(0, end + 1);
    if (progress_.Takes(row, column)) {
      if (!progress_.Continues(row, column)) EndProgress();
      progress_.Field(row, column, name);
      return;
    }
  }
  Field(row, column, TextMask(text, width));
}

void Console::NumberField(int row, int column, std::int64_t n) {
  if (!screen_.Positioned() && progress_.Number(row, column, n)) return;
  Field(row, column, NumberMask(n));
}

std::string Console::AskLine(std::string_view question, bool hidden) {
  if (EndProgress()) screen_.LineEnd();
  screen_.Write(question);
  screen_.Write("? ");
  answers_.Asked(std::string(question) + "? ");
  screen_.Flush();
  return answers_.ReadLine(screen_, hidden);
}

void Console::Refuse(const std::string& why) {
  if (why.empty() && refusal_.empty()) return;
  refusal_ = why;
  if (why.empty() && !screen_.Positioned()) return;
  screen_.Aside(why.empty() ? notice_ : why);
}

void Console::Notice(const std::string& text) {
  notice_ = text;
  screen_.Aside(text);
}

void Console::Finish() {
  EndProgress();
  screen_.Flush();
}

// ---------------------------------------------------------------- visible text

namespace {

// What DOS shows for the bytes 1 to 31 (0 is a blank), in UTF-8.
constexpr const char* kControlGlyphs[32] = {
    " ",      "\u263A", "\u263B", "\u2665", "\u2666", "\u2663", "\u2660", "\u2022",
    "\u25D8", "\u25CB", "\u25D9", "\u2642", "\u2640", "\u266A", "\u266B", "\u263C",
    "\u25BA", "\u25C4", "\u2195", "\u203C", "\u00B6", "\u00A7", "\u25AC", "\u21A8",
    "\u2191", "\u2193", "\u2192", "\u2190", "\u221F", "\u2194", "\u25B2", "\u25BC",
};
constexpr const char* kDeleteGlyph = "\u2302";

}  // namespace

std::string VisibleText(std::string_view text, bool glyphs) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 32 && u != 127) {
      out += c;
    } else if (glyphs) {
      out += u == 127 ? kDeleteGlyph : kControlGlyphs[u];
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", u);
      out += escaped;
    }
  }
  return out;
}

void ShowBanner(Console& console) {
  console.Clear();
  console.PrintLine("Pelorin v5.0");
  console.LineEnd();
  console.PrintLine("WWIV to VBBS conversion");
  console.PrintLine("Users, votes, messages, mail, files and text sections carried across");
  console.PrintLine("Made by the Pelorin developers for the sysops who keep DOS boards alive");
  console.LineEnd();
}

}  // namespace pelorin
