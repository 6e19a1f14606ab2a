/*
 * Ends the program on a signal, from data laid out beforehand in static storage. InstallEnding
 * sets the early handler, which cleans up and lets the signal take its default course; Install
 * then puts the reporting handler in its place for three of the four signals. During the run the
 * setters and Hold fill the buffers that this handler writes out, and both handlers run the same
 * list of cleanups.
 */
#include "common/interrupt.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/console.h"

namespace pelorin::interrupt {
namespace {

// Fixed buffers: the handler may come while one of them is being written, so each is published
// by its length, set after the bytes are in place.
struct Text {
  char bytes[4096];
  volatile sig_atomic_t length = 0;
  void Set(std::string_view text) {
    // A text may be replaced during the run, so the old length must not stand while new bytes are
    // copied. What exceeds 4096 bytes is cut.
    length = 0;
    std::size_t n = std::min(text.size(), sizeof bytes);
    std::memcpy(bytes, text.data(), n);
    length = static_cast<sig_atomic_t>(n);
  }
};

Text g_incomplete;
Text g_screen_ending;
Text g_dropped_where;
volatile sig_atomic_t g_screen_fd = -1;

constexpr std::size_t kHeldBytes = 1 << 20;
char g_held[kHeldBytes];
volatile sig_atomic_t g_held_length = 0;
volatile sig_atomic_t g_held_dropped = 0;

void (*g_cleanups[8])() = {};
volatile sig_atomic_t g_cleanup_count = 0;

// Shared by both handlers and not set back, so the ending runs once. It also stops a SIGQUIT that
// comes during OnInterrupt, whose mask does not hold that signal back.
volatile sig_atomic_t g_handling = 0;

// A write may take only part of the bytes or be interrupted, so it goes on from where it stopped.
// Any other error gives up silently.
void Put(int fd, const char* bytes, std::size_t n) {
  while (n > 0) {
    ssize_t done = ::write(fd, bytes, n);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    bytes += done;
    n -= static_cast<std::size_t>(done);
  }
}

void Put(int fd, const char* text) {
  Put(fd, text, std::strlen(text));
}

// Digits are filled in from the end: 305 leaves at = 21 and writes the last 3 of 24 bytes. The
// loop runs once even for 0; n must not be negative.
void PutNumber(int fd, long n) {
  char digits[24];
  int at = sizeof digits;
  do {
    digits[--at] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0 && at > 0);
  Put(fd, digits + at, sizeof digits - static_cast<std::size_t>(at));
}

const char* NameOf(int sig) {
  switch (sig) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
  }
  return "a signal";
}

void OnInterrupt(int sig) {
  if (g_handling) return;  // a second signal while the first is handled
  g_handling = 1;
  RestoreTerminalNow();
  if (g_screen_fd >= 0 && g_screen_ending.length > 0) {
    Put(g_screen_fd, g_screen_ending.bytes, static_cast<std::size_t>(g_screen_ending.length));
  }
  // The cleanups come after the screen's ending and before the lines on stderr.
  for (sig_atomic_t i = 0; i < g_cleanup_count; ++i) g_cleanups[i]();
  Put(STDERR_FILENO, g_held, static_cast<std::size_t>(g_held_length));
  if (g_held_dropped > 0) {
    Put(STDERR_FILENO, "pelorin: ");
    PutNumber(STDERR_FILENO, g_held_dropped);
    Put(STDERR_FILENO, g_held_dropped == 1 ? " more warning " : " more warnings ");
    if (g_dropped_where.length > 0) {
      Put(STDERR_FILENO, g_dropped_where.bytes, static_cast<std::size_t>(g_dropped_where.length));
    } else {
      Put(STDERR_FILENO, "not shown (--report FILE keeps them all)");
    }
    Put(STDERR_FILENO, "\n");
  }
  Put(STDERR_FILENO, "pelorin: stopped by ");
  Put(STDERR_FILENO, NameOf(sig));
  if (g_incomplete.length > 0) {
    Put(STDERR_FILENO, "\npelorin: ");
    Put(STDERR_FILENO, g_incomplete.bytes, static_cast<std::size_t>(g_incomplete.length));
    Put(STDERR_FILENO, "\n");
  } else {
    Put(STDERR_FILENO, " before anything was written\n");
  }
  ::_exit(128 + sig);
}

// Before the run reports: the terminal put back, the cleanups run, then the signal's own ending.
void OnSignalBeforeRun(int sig) {
  if (g_handling) return;
  g_handling = 1;
  RestoreTerminalNow();
  // The signal is blocked while its own handler runs, so the one raised below takes effect on
  // return, with the default action.
  for (sig_atomic_t i = 0; i < g_cleanup_count; ++i) g_cleanups[i]();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

}  // namespace

void InstallEnding(bool where_unhandled) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction current {};
    if (::sigaction(sig, nullptr, &current) != 0) continue;
    // A later call must not put the early handler back over the one Install has set.
    if (current.sa_handler == OnSignalBeforeRun || current.sa_handler == OnInterrupt) continue;
    // An ignored signal is not SIG_DFL either, so it stays ignored here.
    if (where_unhandled && current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = OnSignalBeforeRun;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
  }
}

void Install() {
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  // Holds the other two signals back while one is being reported.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, sig);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(sig, &action, nullptr);
}

void AtInterrupt(void (*cleanup)()) {
  // A ninth cleanup is dropped without a word. The pointer is stored before the count rises, so
  // the handler does not call an empty slot.
  if (g_cleanup_count < static_cast<sig_atomic_t>(std::size(g_cleanups))) {
    g_cleanups[g_cleanup_count] = cleanup;
    g_cleanup_count = g_cleanup_count + 1;
  }
}

void SetScreenEnding(int fd, std::string_view bytes) {
  g_screen_ending.Set(bytes);
  g_screen_fd = fd;
}

void SetIncomplete(std::string_view line) {
  g_incomplete.Set(line);
}

void SetDroppedWhere(std::string_view where) {
  g_dropped_where.Set(where);
}

// Lines are joined as given, so each must bring its own line end. One that does not fit is dropped
// whole, yet a shorter one after it may still be kept: with 1048500 bytes held, 100 more are
// refused and 60 are taken.
void Hold(std::string_view line) {
  auto at = static_cast<std::size_t>(g_held_length);
  if (at + line.size() > kHeldBytes) {
    g_held_dropped = g_held_dropped + 1;
    return;
  }
  std::memcpy(g_held + at, line.data(), line.size());
  g_held_length = static_cast<sig_atomic_t>(at + line.size());
}

}  // namespace pelorin::interrupt
