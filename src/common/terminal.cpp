// The real console: ANSI on a terminal, plain lines in a pipe, and the two ways answers arrive.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "common/console.h"
#include "common/cp437.h"
#include "common/interrupt.h"

namespace pelorin {
namespace {

// Once a write has failed (a closed terminal, a pipe whose reader went away) nothing more is
// sent: the run goes on without its screen.
void WriteAll(int fd, std::string_view bytes, bool& cut) {
  while (!bytes.empty() && !cut) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      cut = true;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Stderr and the terminal the answers are typed on: a failed write there leaves nothing to do.
void WriteAll(int fd, std::string_view bytes) {
  bool cut = false;
  WriteAll(fd, bytes, cut);
}

bool Utf8Locale() {
  static const bool kUtf8 = [] {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    return codeset && std::strcmp(codeset, "UTF-8") == 0;
  }();
  return kUtf8;
}

// Plain lines: what a row shows when the program moves on from it, so a log holds each row once,
// in its last state. A question is sent at once, without its line end, so whoever answers on
// stdin sees it; the answer's echo follows on the same line.
class PlainScreen : public Screen {
 public:
  PlainScreen(int fd, int aside_fd)
      : fd_(fd), aside_fd_(aside_fd), form_(FormFor(fd, true)), aside_form_(FormFor(aside_fd)) {}
  ~PlainScreen() override { EndLine(false); }
  PlainScreen(const PlainScreen&) = delete;
  PlainScreen& operator=(const PlainScreen&) = delete;
  void Clear() override {
    EndLine(false);
    row_ = 1;
  }
  void MoveTo(int row, int column) override {
    if (row != row_ || column <= static_cast<int>(sent_)) {
      EndLine(false);
      row_ = row;
    }
    column_ = column;
  }
  void Write(std::string_view raw) override {
    const std::string text = ShownText(raw, form_);
    for (char c : text) {
      if (line_.size() < static_cast<std::size_t>(column_))
        line_.resize(static_cast<std::size_t>(column_), ' ');
      line_[static_cast<std::size_t>(column_ - 1)] = c;
      ++column_;
    }
    if (!text.empty()) written_ = false;
  }
  void LineEnd() override {
    EndLine(true);
    ++row_;
  }
  void Backspace(int count) override {
    for (int i = 0; i < count && column_ > 1; ++i) {
      --column_;
      if (line_.size() >= static_cast<std::size_t>(column_))
        line_[static_cast<std::size_t>(column_ - 1)] = ' ';
      written_ = false;
    }
  }
  bool AtLineStart() const override { return column_ == 1; }
  void Aside(std::string_view text) override {
    if (text.empty()) return;
    BeforeOtherOutput();
    WriteAll(aside_fd_, "pelorin: " + ShownText(text, aside_form_) + "\n");
  }
  bool OutputCut() const override { return cut_; }
  void Flush() override {
    if (!written_ && line_.size() > sent_) {
      WriteAll(fd_, std::string_view(line_).substr(sent_), cut_);
      sent_ = line_.size();
    }
  }
  // A warning goes on a line of its own: the row so far is ended before it, and written again
  // in its last state when the program moves on, if it changes meanwhile.
  void BeforeOtherOutput() override {
    if (written_ || (sent_ == 0 && line_.find_first_not_of(' ') == std::string::npos)) return;
    std::string rest = line_.size() > sent_ ? line_.substr(sent_) : std::string();
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    WriteAll(fd_, rest + "\n", cut_);
    written_ = true;
    sent_ = 0;
  }

 private:
  // Ends the line being built: always when asked, else only when it holds something.
  void EndLine(bool always) {
    bool any = sent_ > 0 || line_.find_first_not_of(' ') != std::string::npos;
    if (!written_ && (always || any)) {
      std::string rest = line_.size() > sent_ ? line_.substr(sent_) : std::string();
      while (!rest.empty() && rest.back() == ' ') rest.pop_back();
      WriteAll(fd_, rest + "\n", cut_);
      if (!always) ++row_;
    }
    line_.clear();
    sent_ = 0;
    column_ = 1;
    written_ = false;
  }
  int fd_;
  int aside_fd_;
  TextForm form_;
  TextForm aside_form_;
  int row_ = 1;
  int column_ = 1;
  std::string line_;
  std::size_t sent_ = 0;  // bytes of line_ already written
  bool written_ = false;  // line_ was written whole and ended, before a warning
  bool cut_ = false;
};

// Raw keys on a terminal, restored on every way out (normal exit, signals) and set again when
// the program continues after a stop (Ctrl-Z, fg): the shell leaves the terminal cooked then, and
// the rest of a password would be echoed.
int g_terminal_fd = -1;
termios g_saved;
termios g_raw_mode;
volatile sig_atomic_t g_raw = 0;
// Set when the terminal may show something else than the screen drawn on it: the program went
// on after a stop (the shell drew its prompt), or the window changed its size.
volatile sig_atomic_t g_redraw = 0;
volatile sig_atomic_t g_continued = 0;  // the program went on after a stop

void RestoreTerminal() {
  if (g_raw) {
    ::tcsetattr(g_terminal_fd, TCSANOW, &g_saved);
    g_raw = 0;
  }
}

// Ctrl-Z: the terminal as the shell expects it, then stop. Going on, the raw mode is set again.
void OnStop(int) {
  int saved_errno = errno;
  if (g_raw) ::tcsetattr(g_terminal_fd, TCSANOW, &g_saved);
  ::kill(::getpid(), SIGSTOP);
  errno = saved_errno;
}

void OnContinue(int) {
  int saved_errno = errno;
  if (g_raw) ::tcsetattr(g_terminal_fd, TCSANOW, &g_raw_mode);
  g_redraw = 1;
  g_continued = 1;
  errno = saved_errno;
}

void OnResize(int) {
  g_redraw = 1;
}

void Hook(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(sig, &action, nullptr);
}

// Stop, go on, and a window that changes its size.
void HookStopsOnce() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  Hook(SIGTSTP, OnStop);
  Hook(SIGCONT, OnContinue);
  Hook(SIGWINCH, OnResize);
}

void HookSignalsOnce() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  std::atexit(RestoreTerminal);
  HookStopsOnce();
  // The terminal is put back by the signals' one owner, however the program ends on them.
  interrupt::InstallEnding(/*where_unhandled=*/true);
}

// The 80x25 screen kept in memory and drawn row by row: each row that changed is written whole
// (to its end, so nothing of what stood there before stays), and the whole screen again when the
// terminal may have lost it (a stop and fg, a resize). A terminal that shrinks below 80x25 gets
// plain lines from then on, with one line saying so.
class GridScreen : public MemoryScreen {
 public:
  explicit GridScreen(int fd) : fd_(fd), form_(FormFor(fd, true)), drawn_(25, kUnknown) {
    HookStopsOnce();
  }
  GridScreen(const GridScreen&) = delete;
  GridScreen& operator=(const GridScreen&) = delete;
  GridScreen(GridScreen&&) = delete;
  GridScreen& operator=(GridScreen&&) = delete;
  ~GridScreen() override { Flush(); }
  void Clear() override {
    if (plain_) return plain_->Clear();
    MemoryScreen::Clear();
    Changed();
  }
  void MoveTo(int row, int column) override {
    if (plain_) return plain_->MoveTo(row, column);
    MemoryScreen::MoveTo(row, column);
  }
  void Write(std::string_view text) override {
    if (plain_) return plain_->Write(text);
    MemoryScreen::Write(text);
    Changed();
  }
  void LineEnd() override {
    if (plain_) return plain_->LineEnd();
    MemoryScreen::LineEnd();
    Changed();
  }
  void Backspace(int count) override {
    if (plain_) return plain_->Backspace(count);
    MemoryScreen::Backspace(count);
    Flush();
  }
  void Aside(std::string_view text) override {
    if (plain_) return plain_->Aside(text);
    MemoryScreen::Aside(text);
    Flush();
  }
  bool AtLineStart() const override {
    return plain_ ? plain_->AtLineStart() : MemoryScreen::AtLineStart();
  }
  bool Positioned() const override { return !plain_; }
  bool OutputCut() const override { return cut_ || (plain_ && plain_->OutputCut()); }
  void BeforeOtherOutput() override {
    if (plain_) return plain_->BeforeOtherOutput();
    Flush();
  }
  void Flush() override {
    if (!plain_ && g_redraw) Redraw();
    if (plain_) return plain_->Flush();
    std::string out;
    for (int row = 1; row <= 25; ++row) {
      std::string& drawn = drawn_[static_cast<std::size_t>(row - 1)];
      std::string now = Row(row);
      if (now == drawn) continue;
      drawn = now;
      // The last column of the last row is left alone: writing it scrolls some terminals.
      if (row == 25) now.resize(79);
      now.erase(now.find_last_not_of(' ') + 1);
      out += "\x1b[" + std::to_string(row) + ";1H" + ShownText(now, form_) + "\x1b[K";
    }
    const std::pair<int, int> cursor{row(), std::min(column(), 80)};
    if (!out.empty() || cursor != cursor_) {
      out += "\x1b[" + std::to_string(cursor.first) + ";" + std::to_string(cursor.second) + "H";
      cursor_ = cursor;
    }
    WriteAll(fd_, out, cut_);
    flushed_ = std::chrono::steady_clock::now();
  }

 private:
  static constexpr const char* kUnknown = "\x01";  // a row whose state on the terminal is not known

  // Often enough that the rows move while a large area is converted, seldom enough that a count
  // shown for every message costs no write of its own.
  void Changed() {
    if (std::chrono::steady_clock::now() - flushed_ > std::chrono::milliseconds(50)) Flush();
  }
  void Redraw() {
    g_redraw = 0;
    winsize size{};
    if (::ioctl(fd_, TIOCGWINSZ, &size) == 0 && (size.ws_col < 80 || size.ws_row < 25)) {
      WriteAll(fd_,
               "\x1b[H\x1b[2J\x1b[0mpelorin: " + SmallTerminalNote(size.ws_col, size.ws_row) + "\n",
               cut_);
      plain_ = MakePlainScreen(fd_);
      return;
    }
    WriteAll(fd_, "\x1b[2J", cut_);
    std::fill(drawn_.begin(), drawn_.end(), kUnknown);
    cursor_ = {0, 0};
  }
  int fd_;
  TextForm form_;
  std::vector<std::string> drawn_;  // what the terminal shows on each row
  std::pair<int, int> cursor_{0, 0};
  std::chrono::steady_clock::time_point flushed_;
  bool cut_ = false;
  std::unique_ptr<Screen> plain_;
};

// Bytes come in blocks: a pasted line is one read, not one read a byte.
class BlockReader {
 public:
  explicit BlockReader(int fd) : fd_(fd) {}
  // The next byte, or -1 at the end of input (or, with a timeout, when none came in time).
  int Next(int timeout_ms = -1) {
    if (at_ == size_) {
      // A signal while waiting (a stop and fg, a resize) lets the screen be drawn again.
      pollfd p{fd_, POLLIN, 0};
      int ready;
      while ((ready = ::poll(&p, 1, timeout_ms)) < 0 && errno == EINTR) {
        if (on_wake_) on_wake_();
      }
      if (ready == 0) return -1;
      ssize_t n;
      do {
        n = ::read(fd_, buffer_, sizeof buffer_);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) return -1;
      at_ = 0;
      size_ = static_cast<std::size_t>(n);
    }
    return static_cast<unsigned char>(buffer_[at_++]);
  }
  void OnWake(std::function<void()> wake) { on_wake_ = std::move(wake); }

 private:
  std::function<void()> on_wake_;
  int fd_;
  char buffer_[65536];
  std::size_t at_ = 0;
  std::size_t size_ = 0;
};

[[noreturn]] void LineTooLong() {
  throw InputEnded("an answer line ran past " + std::to_string(kLongestAnswerLine >> 20) +
                   " MiB without a line end, so the input holds no answers");
}

// The typed keys shown straight on the terminal, when the screen is a stream of lines: a line
// that is only sent when it ends cannot show them as they are typed, nor take them back.
class EchoScreen : public Screen {
 public:
  explicit EchoScreen(int fd) : fd_(fd) {}
  void Clear() override {}
  void MoveTo(int, int) override {}
  void Write(std::string_view text) override { WriteAll(fd_, text); }
  void LineEnd() override {}  // the caller ends the line where it belongs
  void Backspace(int count) override {
    for (int i = 0; i < count; ++i) WriteAll(fd_, "\b \b");
  }
  bool AtLineStart() const override { return false; }
  void Aside(std::string_view) override {}

 private:
  int fd_;
};

class TerminalAnswers : public AnswerSource {
 public:
  // echo_fd < 0: keys are echoed on the screen. Otherwise straight on echo_fd; `beside_log`: the
  // screen is a log elsewhere, which gets the question and the answer line when it is done.
  TerminalAnswers(int fd, int echo_fd, bool beside_log, bool owns)
      : fd_(fd), echo_fd_(echo_fd), beside_log_(beside_log), owns_(owns), in_(fd) {}
  TerminalAnswers(const TerminalAnswers&) = delete;
  TerminalAnswers& operator=(const TerminalAnswers&) = delete;
  ~TerminalAnswers() override {
    RestoreTerminal();
    if (owns_) ::close(fd_);
  }
  void Asked(std::string_view question) override {
    question_.assign(question);
    if (beside_log_) WriteAll(echo_fd_, question);
  }
  bool AsksElsewhere() const override { return beside_log_; }
  std::string ReadLine(Screen& shown, bool hidden) override {
    std::string line = Edit(shown, hidden);
    if (beside_log_) {
      // The log gets its line from the console; the terminal the end of the typed line.
      WriteAll(echo_fd_, "\r\n");
    } else if (echo_fd_ >= 0) {
      shown.LineEnd();
      shown.Flush();
    }
    return line;
  }

 private:
  std::string Edit(Screen& shown, bool hidden) {
    EchoScreen echo(echo_fd_);
    Screen& screen = echo_fd_ >= 0 ? static_cast<Screen&>(echo) : shown;
    EnterRaw();
    LineEditor editor;
    // Going on after a stop, the shell has written its lines: the screen draws itself again,
    // and lines echoed straight on the terminal show the question and what was typed anew.
    in_.OnWake([&] {
      const bool continued = g_continued != 0;
      g_continued = 0;
      if (continued && echo_fd_ >= 0) {
        WriteAll(echo_fd_, "\r\n" + question_ + (hidden ? std::string() : editor.line()));
      }
      screen.Flush();
    });
    struct Unhook {
      explicit Unhook(BlockReader& reader) : in(reader) {}
      Unhook(const Unhook&) = delete;
      Unhook& operator=(const Unhook&) = delete;
      Unhook(Unhook&&) = delete;
      Unhook& operator=(Unhook&&) = delete;
      ~Unhook() { in.OnWake({}); }
      BlockReader& in;
    } unhook(in_);
    using Key = LineEditor::Key;
    std::size_t length = 0;
    for (;;) {
      screen.Flush();
      int c = in_.Next();
      if (c < 0) {
        RestoreTerminal();
        throw InputEnded();
      }
      if (++length > kLongestAnswerLine) {
        RestoreTerminal();
        LineTooLong();
      }
      Key key = LineEditor::KeyOf(c);
      if (key == Key::kEscape) {
        int next = in_.Next(40);
        if (next == '[' || next == 'O') {
          int final = in_.Next(40);
          while (final >= '0' && final <= '9') final = in_.Next(40);  // "ESC [ 1 ; 5 D" and such
          key = final == 'D' ? Key::kLeft : Key::kOther;
        } else if (next >= 0) {
          // Esc alone, then another key: Esc wipes the line, the key is taken as typed.
          editor.Press(Key::kEscape, '\x1b', screen, hidden);
          c = next;
          key = LineEditor::KeyOf(c);
        }
      }
      if (editor.Press(key, static_cast<char>(c), screen, hidden)) {
        screen.Flush();
        RestoreTerminal();
        return editor.line();
      }
    }
  }

  void EnterRaw() {
    if (g_raw || ::tcgetattr(fd_, &g_saved) != 0) return;
    HookSignalsOnce();
    termios raw = g_saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    g_terminal_fd = fd_;
    g_raw_mode = raw;
    if (::tcsetattr(fd_, TCSANOW, &raw) == 0) g_raw = 1;
  }
  int fd_;
  int echo_fd_;
  bool beside_log_;
  bool owns_;
  std::string question_;  // the question waiting for its answer
  BlockReader in_;
};

// One answer per line (LF or CR LF), typed through the answer-line rules; echoed unless hidden,
// so a log reads like the session did. Only the field's 255 characters of a line are kept, so a
// line of any length is read in the same small memory.
class LineAnswers : public AnswerSource {
 public:
  explicit LineAnswers(int fd) : in_(fd) {}
  int LineNumber() const override { return line_number_; }
  void LinesReadBefore(int count) override { line_number_ += count; }
  std::string ReadLine(Screen& screen, bool hidden) override {
    ++line_number_;
    LineEditor editor;
    std::size_t length = 0;
    for (;;) {
      int c = in_.Next();
      if (c < 0) {
        if (length == 0) throw InputEnded();
        break;
      }
      if (c == '\n') break;
      if (++length > kLongestAnswerLine) LineTooLong();
      // A CR before the LF, like every byte the answer line does not take, is passed over.
      editor.Press(LineEditor::Key::kChar, static_cast<char>(c), screen, hidden);
    }
    editor.Press(LineEditor::Key::kEnter, '\r', screen, hidden);
    return editor.line();
  }

 private:
  BlockReader in_;
  int line_number_ = 0;
};

}  // namespace

std::unique_ptr<Screen> MakeAnsiScreen(int fd) {
  return std::make_unique<GridScreen>(fd);
}
std::unique_ptr<Screen> MakePlainScreen(int fd, int aside_fd) {
  return std::make_unique<PlainScreen>(fd, aside_fd);
}
std::unique_ptr<AnswerSource> MakeTerminalAnswers(int fd) {
  return std::make_unique<TerminalAnswers>(fd, -1, false, false);
}
std::unique_ptr<AnswerSource> MakeLineAnswers(int fd) {
  return std::make_unique<LineAnswers>(fd);
}

ConsoleKind ChooseConsole(bool stdin_terminal, bool stdout_terminal, const char* term, int columns,
                          int rows) {
  if (stdin_terminal && !stdout_terminal) return ConsoleKind::kLinesAskingTerminal;
  bool can_move = term && *term && std::strcmp(term, "dumb") != 0;
  if (stdin_terminal && can_move && columns >= 80 && rows >= 25) return ConsoleKind::kScreen;
  return ConsoleKind::kLines;
}

ConsoleParts MakeProcessConsole() {
  bool in = ::isatty(STDIN_FILENO);
  bool out = ::isatty(STDOUT_FILENO);
  winsize size{};
  if (out && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) size = winsize{};
  ConsoleParts parts;
  const char* term = std::getenv("TERM");
  parts.kind = ChooseConsole(in, out, term, size.ws_col, size.ws_row);
  // A terminal that could show the screen but for its size is told why it gets lines.
  if (parts.kind == ConsoleKind::kLines &&
      ChooseConsole(in, out, term, 80, 25) == ConsoleKind::kScreen) {
    WriteAll(STDOUT_FILENO, "pelorin: " + SmallTerminalNote(size.ws_col, size.ws_row) + "\n");
  }
  switch (parts.kind) {
    case ConsoleKind::kScreen:
      parts.screen = MakeAnsiScreen(STDOUT_FILENO);
      parts.answers = MakeTerminalAnswers(STDIN_FILENO);
      break;
    case ConsoleKind::kLines:
      // Typed on the terminal, the refusals stay on it when stderr goes to a log.
      parts.screen = MakePlainScreen(
          STDOUT_FILENO, in && !::isatty(STDERR_FILENO) ? STDOUT_FILENO : STDERR_FILENO);
      // On a terminal that shows plain lines the keys are echoed on it as they are typed.
      if (in) {
        parts.answers =
            std::make_unique<TerminalAnswers>(STDIN_FILENO, STDOUT_FILENO, false, false);
      } else {
        parts.answers = MakeLineAnswers(STDIN_FILENO);
      }
      break;
    case ConsoleKind::kLinesAskingTerminal: {
      // The questions, the typed answers and the refusals on the terminal alone.
      int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
      parts.screen = MakePlainScreen(STDOUT_FILENO, tty >= 0 ? tty : STDERR_FILENO);
      if (tty >= 0) {
        parts.answers = std::make_unique<TerminalAnswers>(tty, tty, true, true);
      } else {
        parts.answers = std::make_unique<TerminalAnswers>(STDIN_FILENO, STDIN_FILENO, true, false);
      }
      break;
    }
  }
  return parts;
}

std::string SmallTerminalNote(int columns, int rows) {
  return "the terminal is " + std::to_string(columns) + "x" + std::to_string(rows) +
         ", smaller than 80x25: plain lines follow";
}

TextForm FormFor(int fd, bool glyphs) {
  if (!::isatty(fd) || !Utf8Locale()) return TextForm::kEscaped;
  return glyphs ? TextForm::kGlyphs : TextForm::kUtf8;
}

void RestoreTerminalNow() {
  RestoreTerminal();
}

}  // namespace pelorin
