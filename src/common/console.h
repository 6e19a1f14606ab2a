// The console every step uses: an 80-column screen with clear, cursor positioning, text and field
// masks, and the questions with their answer lines.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pelorin {

// A screen back-end: ANSI on a terminal, plain lines in a pipe, or in memory for tests.
class Screen {
 public:
  virtual ~Screen() = default;
  virtual void Clear() = 0;
  virtual void MoveTo(int row, int column) = 0;  // 1-based
  virtual void Write(std::string_view text) = 0;
  virtual void LineEnd() = 0;             // carriage return and line feed
  virtual void Backspace(int count) = 0;  // erase the last `count` characters typed on the line
  virtual void Flush() {}
  // Another writer (a warning on stderr) is about to write where this screen's output goes:
  // sends what is shown, so the two come in order.
  virtual void BeforeOtherOutput() { Flush(); }
  // Whether the cursor stands at column 1 (nothing printed on the line yet).
  virtual bool AtLineStart() const = 0;
  // Whether a write failed (a pipe whose reader went away), so that the rest was not shown.
  virtual bool OutputCut() const { return false; }
};

// Where answer lines come from.
class AnswerSource {
 public:
  virtual ~AnswerSource() = default;
  // The answer line typed after a question. `hidden`: the typed characters are not shown.
  // Throws InputEnded when there is no more input.
  virtual std::string ReadLine(Screen& screen, bool hidden) = 0;
};

struct InputEnded : std::runtime_error {
  InputEnded() : std::runtime_error("input ended before an answer was given") {}
};

// The answer-line rules for typed keys: printable characters (32 to 126) up to 255, Backspace
// (8 or 127) and Left arrow delete the last one, Esc deletes the line, Enter ends it.
class LineEditor {
 public:
  enum class Key { kChar, kBackspace, kLeft, kEscape, kEnter, kOther };
  // The key a single byte stands for (Esc is kEscape; sequences after it are the caller's).
  static Key KeyOf(int byte);
  // Returns true when the line is complete.
  bool Press(Key key, char c, Screen& screen, bool hidden);
  const std::string& line() const { return line_; }
  void Reset() { line_.clear(); }

 private:
  std::string line_;
};

// Answer lines from a list (tests, scripted runs). Throws InputEnded when they run out.
class ScriptedAnswers : public AnswerSource {
 public:
  explicit ScriptedAnswers(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  std::string ReadLine(Screen& screen, bool hidden) override;

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

// Keys fed to the line editor (a test drives the answer-line rules through this).
class ScriptedKeys : public AnswerSource {
 public:
  // Keys as bytes: 8/127 Backspace, 27 Esc, 13 Enter; "\x1b[D" is Left arrow.
  explicit ScriptedKeys(std::string keys) : keys_(std::move(keys)) {}
  std::string ReadLine(Screen& screen, bool hidden) override;

 private:
  std::string keys_;
  std::size_t next_ = 0;
};

// The answer value: leading blanks dropped, the text up to the first comma.
std::string AnswerValue(std::string_view line);

// An 80x25 screen in memory, for tests: what row 18, column 50 shows.
class MemoryScreen : public Screen {
 public:
  MemoryScreen();
  void Clear() override;
  void MoveTo(int row, int column) override;
  void Write(std::string_view text) override;
  void LineEnd() override;
  void Backspace(int count) override;
  bool AtLineStart() const override { return column_ == 1; }

  std::string Row(int row) const;  // 80 characters
  std::string Text(int row, int column, int width) const;
  int row() const { return row_; }
  int column() const { return column_; }
  int clears() const { return clears_; }

 private:
  void Scroll();
  std::vector<std::string> rows_;
  int row_ = 1;
  int column_ = 1;
  int clears_ = 0;
};

class Console {
 public:
  Console(Screen& screen, AnswerSource& answers) : screen_(screen), answers_(answers) {}

  void Clear() { screen_.Clear(); }
  void Print(std::string_view text) { screen_.Write(text); }
  void PrintLine(std::string_view text) {
    screen_.Write(text);
    screen_.LineEnd();
  }
  void LineEnd() { screen_.LineEnd(); }
  void MoveTo(int row, int column) { screen_.MoveTo(row, column); }
  void PrintAt(int row, int column, std::string_view text) {
    screen_.MoveTo(row, column);
    screen_.Write(text);
  }
  // The "\  \" mask of width W and the "###" mask.
  void TextField(int row, int column, int width, std::string_view text);
  void NumberField(int row, int column, std::int64_t n);

  // Prints the question, "? ", and returns the whole answer line typed.
  std::string AskLine(std::string_view question, bool hidden = false);
  // The answer value of AskLine.
  std::string Ask(std::string_view question) { return AnswerValue(AskLine(question)); }

  Screen& screen() { return screen_; }

 private:
  Screen& screen_;
  AnswerSource& answers_;
};

// The masks as text.
std::string TextMask(std::string_view text, int width);
std::string NumberMask(std::int64_t n);  // "###": right-aligned in 3, wider ones as "%" + digits

// The title banner: clears the screen, "Pelorin v5.0", a blank line, three credit lines, a blank.
void ShowBanner(Console& console);

// Back-ends for the real program.
std::unique_ptr<Screen> MakeAnsiScreen(int fd);   // a terminal
std::unique_ptr<Screen> MakePlainScreen(int fd);  // a pipe or file: plain lines, no escapes
std::unique_ptr<AnswerSource> MakeTerminalAnswers(int fd);  // raw keys, restored on every exit
std::unique_ptr<AnswerSource> MakeLineAnswers(int fd);      // one answer per line (LF or CR LF)

}  // namespace pelorin
