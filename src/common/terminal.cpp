// The real console: ANSI on a terminal, plain lines in a pipe, and the two ways answers arrive.
#include <iconv.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "common/console.h"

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

// Board texts are in the DOS code page; a UTF-8 terminal shows them through iconv.
class CodePage {
 public:
  CodePage() {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (codeset && std::strcmp(codeset, "UTF-8") == 0) cd_ = iconv_open("UTF-8", "CP437");
  }
  ~CodePage() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  std::string Convert(std::string_view text) {
    bool high = false;
    for (char c : text) high |= static_cast<unsigned char>(c) >= 128;
    if (!high || cd_ == reinterpret_cast<iconv_t>(-1)) return std::string(text);
    std::string in(text), out(text.size() * 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    std::size_t left = in.size(), room = out.size();
    if (iconv(cd_, &src, &left, &dst, &room) == static_cast<std::size_t>(-1))
      return std::string(text);
    out.resize(out.size() - room);
    return out;
  }

 private:
  iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

class AnsiScreen : public Screen {
 public:
  explicit AnsiScreen(int fd) : fd_(fd) {}
  ~AnsiScreen() override { Flush(); }
  void Clear() override {
    buffer_ += "\x1b[2J\x1b[H";
    at_start_ = true;
  }
  void MoveTo(int row, int column) override {
    buffer_ += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
    at_start_ = column == 1;
  }
  bool AtLineStart() const override { return at_start_; }
  bool OutputCut() const override { return cut_; }
  void Write(std::string_view text) override {
    if (!text.empty()) at_start_ = false;
    buffer_ += code_page_.Convert(text);
    if (buffer_.size() > 4096) Flush();
  }
  void LineEnd() override {
    buffer_ += "\r\n";
    at_start_ = true;
  }
  void Backspace(int count) override {
    for (int i = 0; i < count; ++i) buffer_ += "\b \b";
    Flush();
  }
  void Flush() override {
    WriteAll(fd_, buffer_, cut_);
    buffer_.clear();
  }

 private:
  int fd_;
  std::string buffer_;
  CodePage code_page_;
  bool at_start_ = true;
  bool cut_ = false;
};

// Plain lines: what a row shows when the program moves on from it, so a log holds each progress
// row once, in its last state, instead of one line per item. A question is sent at once, without
// its line end, so whoever answers on stdin sees it; the answer's echo follows on the same line.
class PlainScreen : public Screen {
 public:
  explicit PlainScreen(int fd) : fd_(fd) {}
  ~PlainScreen() override { EndLine(false); }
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
  void Write(std::string_view text) override {
    for (char c : text) {
      if (line_.size() < static_cast<std::size_t>(column_)) line_.resize(column_, ' ');
      line_[column_ - 1] = c;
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
      if (line_.size() >= static_cast<std::size_t>(column_)) line_[column_ - 1] = ' ';
      written_ = false;
    }
  }
  bool AtLineStart() const override { return column_ == 1; }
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
  int row_ = 1;
  int column_ = 1;
  std::string line_;
  std::size_t sent_ = 0;  // bytes of line_ already written
  bool written_ = false;  // line_ was written whole and ended, before a warning
  bool cut_ = false;
};

// Raw keys on a terminal, restored on every way out (normal exit, signals).
termios g_saved;
bool g_raw = false;

void RestoreTerminal() {
  if (g_raw) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
    g_raw = false;
  }
}

void OnSignal(int sig) {
  RestoreTerminal();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

class TerminalAnswers : public AnswerSource {
 public:
  explicit TerminalAnswers(int fd) : fd_(fd) {}
  std::string ReadLine(Screen& screen, bool hidden) override {
    EnterRaw();
    LineEditor editor;
    using Key = LineEditor::Key;
    for (;;) {
      screen.Flush();
      int c = ReadByte(-1);
      if (c < 0) {
        RestoreTerminal();
        throw InputEnded();
      }
      Key key = LineEditor::KeyOf(c);
      if (key == Key::kEscape) {
        int next = ReadByte(40);
        if (next == '[' || next == 'O') {
          int final = ReadByte(40);
          while (final >= '0' && final <= '9') final = ReadByte(40);  // "ESC [ 1 ; 5 D" and such
          key = final == 'D' ? Key::kLeft : Key::kOther;
        } else if (next >= 0) {
          pending_ = next;
        }
      }
      if (editor.Press(key, static_cast<char>(c), screen, hidden)) {
        screen.Flush();
        RestoreTerminal();
        return editor.line();
      }
    }
  }

 private:
  void EnterRaw() {
    if (g_raw || ::tcgetattr(fd_, &g_saved) != 0) return;
    static bool hooked = false;
    if (!hooked) {
      hooked = true;
      std::atexit(RestoreTerminal);
      for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(sig, OnSignal);
    }
    termios raw = g_saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(fd_, TCSANOW, &raw) == 0) g_raw = true;
  }
  int ReadByte(int timeout_ms) {
    if (pending_ >= 0) return std::exchange(pending_, -1);
    if (timeout_ms >= 0) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, timeout_ms) <= 0) return -1;
    }
    unsigned char c = 0;
    for (;;) {
      ssize_t n = ::read(fd_, &c, 1);
      if (n == 1) return c;
      if (n < 0 && errno == EINTR) continue;
      return -1;
    }
  }
  int fd_;
  int pending_ = -1;
};

// One answer per line (LF or CR LF), typed through the answer-line rules; echoed unless hidden,
// so a log reads like the session did.
class LineAnswers : public AnswerSource {
 public:
  explicit LineAnswers(int fd) : fd_(fd) {}
  std::string ReadLine(Screen& screen, bool hidden) override {
    std::string raw;
    bool any = false;
    for (;;) {
      char c = 0;
      ssize_t n = ::read(fd_, &c, 1);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      any = true;
      if (c == '\n') break;
      raw += c;
    }
    if (!any) throw InputEnded();
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    LineEditor editor;
    for (char c : raw) editor.Press(LineEditor::Key::kChar, c, screen, hidden);
    editor.Press(LineEditor::Key::kEnter, '\r', screen, hidden);
    return editor.line();
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<Screen> MakeAnsiScreen(int fd) {
  return std::make_unique<AnsiScreen>(fd);
}
std::unique_ptr<Screen> MakePlainScreen(int fd) {
  return std::make_unique<PlainScreen>(fd);
}
std::unique_ptr<AnswerSource> MakeTerminalAnswers(int fd) {
  return std::make_unique<TerminalAnswers>(fd);
}
std::unique_ptr<AnswerSource> MakeLineAnswers(int fd) {
  return std::make_unique<LineAnswers>(fd);
}

}  // namespace pelorin
