// The console every step uses: an 80-column screen with clear, cursor positioning, text and field
// masks, and the questions with their answer lines.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"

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
  // Whether rows and columns are kept (a terminal's screen), or output is a stream of lines.
  virtual bool Positioned() const { return false; }
  // A line apart from the rows the steps use (why an answer was refused): on a screen the last
  // row, the cursor left where it was; in a stream a line on stderr. Empty text clears it.
  virtual void Aside(std::string_view text) = 0;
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
  // The question just printed on the screen, for a source that shows it elsewhere too.
  virtual void Asked(std::string_view /*question*/) {}
  // The line of the input the last answer was read from, counted from 1, when the answers are
  // lines of a pipe or file (where a later line may hold the password); 0 when they are typed.
  virtual int LineNumber() const { return 0; }
  // Lines of the input read by someone else before this source's first (--password-file -).
  virtual void LinesReadBefore(int /*count*/) {}
  // Whether questions are asked (and answers echoed) on a terminal of their own while the screen
  // is a log elsewhere: then the log gets one line per answer, never a question.
  virtual bool AsksElsewhere() const { return false; }
};

// The longest answer line read before the input is taken as no answers at all: far beyond any
// typed line, so endless input without a line end ends the run instead of reading for ever.
inline constexpr std::size_t kLongestAnswerLine = std::size_t{64} << 20;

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

// An 80x25 screen in memory: what row 18, column 50 shows. Tests read it; the terminal's screen
// draws it, row by row.
class MemoryScreen : public Screen {
 public:
  MemoryScreen();
  void Clear() override;
  void MoveTo(int row, int column) override;
  void Write(std::string_view text) override;
  void LineEnd() override;
  void Backspace(int count) override;
  bool AtLineStart() const override { return column_ == 1; }
  bool Positioned() const override { return true; }
  void Aside(std::string_view text) override;

  std::string Row(int row) const;  // 80 characters
  std::string Text(int row, int column, int width) const;
  int row() const { return row_; }
  int column() const { return column_; }
  int clears() const { return clears_; }
  const std::vector<std::string>& asides() const { return asides_; }

 private:
  void Scroll();
  int Bottom() const;
  std::vector<std::string> asides_;
  bool aside_ = false;  // the last row holds an aside
  std::vector<std::string> rows_;
  int row_ = 1;
  int column_ = 1;
  int clears_ = 0;
};

class Console {
 public:
  Console(Screen& screen, AnswerSource& answers) : screen_(screen), answers_(answers) {}

  void Clear();
  void Print(std::string_view text);
  void PrintLine(std::string_view text);
  void LineEnd();
  void MoveTo(int row, int column);
  void PrintAt(int row, int column, std::string_view text);
  // The "\  \" mask of width W and the "###" mask. A field also blanks what a wider earlier
  // value left at its place, so no digit of it stays.
  void TextField(int row, int column, int width, std::string_view text);
  void NumberField(int row, int column, std::int64_t n);

  // Prints the question, "? ", and returns the whole answer line typed.
  // `ending` replaces "? " where the question carries its own ("... it? [y/N] ").
  // `label` names the answer in a log when the question is asked on the terminal and the
  // screen is a log ("WWIV directory: D:\WWIV"; a hidden answer is not shown).
  std::string AskLine(std::string_view question, bool hidden = false,
                      std::string_view ending = "? ", std::string_view label = "");
  // The answer value of AskLine.
  std::string Ask(std::string_view question) { return AnswerValue(AskLine(question)); }
  // A question whose answer line was given beforehand (on the command line): shown with its
  // answer as if typed (hidden: not shown), and returned as AskLine would.
  std::string GivenLine(std::string_view question, std::string_view line, bool hidden = false,
                        std::string_view label = "");
  // A line that goes with the next question: printed, or on the terminal where it is asked.
  void Tell(std::string_view line);
  // See AnswerSource::LineNumber.
  int AnswerLineNumber() const { return answers_.LineNumber(); }

  // Why the last answer was not taken; kept so that input ending at the next question can say it
  // again. Refuse("") (or an accepted answer's Accepted()) clears it. `shown` false: only kept
  // (the question's own refusal line was printed already).
  void Refuse(const std::string& why, bool shown = true);
  void Accepted() { Refuse(""); }
  const std::string& refusal() const { return refusal_; }
  // A line the sysop should have in sight for the whole dialogue (an earlier installation is
  // written over): on a screen it stands on the last row, shown again after each clear and when
  // a refusal goes; in a stream it is one line on stderr.
  void Notice(const std::string& text);

  // Whether the banner is shown now: on a screen each time (it stands at the top of every
  // clear), in plain lines the first time only.
  bool BannerWanted();

  // Sends what is shown, before the run ends or someone else writes.
  void Finish();

  Screen& screen() { return screen_; }

 private:
  void Field(int row, int column, const std::string& text);
  void LogAnswer(std::string_view question, std::string_view label, std::string_view shown);

  Screen& screen_;
  AnswerSource& answers_;
  std::map<std::pair<int, int>, std::size_t> widths_;  // the width last shown at each place
  bool banner_shown_ = false;
  std::string refusal_;
  std::string notice_;
};

// The masks as text.
std::string TextMask(std::string_view text, int width);
std::string NumberMask(std::int64_t n);  // "###": right-aligned in 3, wider ones as "%" + digits

// The title banner: clears the screen, "Pelorin v5.0", a blank line, three credit lines, a blank.
void ShowBanner(Console& console);

// Back-ends for the real program.
std::unique_ptr<Screen> MakeAnsiScreen(int fd);  // a terminal
// A pipe or file: plain lines, no escapes; asides go to `aside_fd` as "pelorin: ..." lines.
std::unique_ptr<Screen> MakePlainScreen(int fd, int aside_fd = 2);
// Raw keys echoed on the screen, the mode restored on every way out and set again after a stop.
std::unique_ptr<AnswerSource> MakeTerminalAnswers(int fd);
std::unique_ptr<AnswerSource> MakeLineAnswers(int fd);  // one answer per line (LF or CR LF)

// Which console a run gets. The positioned screen needs a terminal on both ends, a TERM that can
// move the cursor and room for the 80x25 screen; otherwise plain lines. With only stdin a
// terminal, questions and typed answers are shown on the terminal while stdout gets the lines.
enum class ConsoleKind { kScreen, kLines, kLinesAskingTerminal };
ConsoleKind ChooseConsole(bool stdin_terminal, bool stdout_terminal, const char* term, int columns,
                          int rows);

struct ConsoleParts {
  std::unique_ptr<Screen> screen;
  std::unique_ptr<AnswerSource> answers;
  ConsoleKind kind;
};
// The console for this process's stdin and stdout, by ChooseConsole.
ConsoleParts MakeProcessConsole();

// The line that says why a terminal too small for the screen gets plain lines.
std::string SmallTerminalNote(int columns, int rows);

// Puts the terminal back as it was before the answers' raw mode; safe in a signal handler.
void RestoreTerminalNow();

}  // namespace pelorin
