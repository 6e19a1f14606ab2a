// How a run ends when SIGINT, SIGTERM or SIGHUP comes: the terminal put back, what the run
// started ended, the warnings held for the end written, a line saying what is left incomplete,
// and exit status 128 + the signal. Everything the handler writes is prepared beforehand, so the
// handler itself only makes calls that are safe in a signal handler.
#pragma once

#include <string_view>

namespace pelorin::interrupt {

// This module is the one owner of SIGINT, SIGTERM, SIGHUP and SIGQUIT.
//
// Until Install, a signal ends the program as it would have without a handler, once the terminal
// is put back and the cleanups have run; nothing is reported. `where_unhandled`: only on the
// signals nobody handles yet (a program embedding the console keeps its own handlers).
void InstallEnding(bool where_unhandled = false);

// Installs the run's handler for SIGINT, SIGTERM and SIGHUP, which reports as above.
void Install();

// A cleanup the handler runs, in the order added, before it writes anything (ending the child
// processes, removing temporary folders). It must be safe in a signal handler. Up to 8.
void AtInterrupt(void (*cleanup)());

// What the handler writes on the screen's descriptor first (moving a positioned screen's cursor
// below its rows), and the line naming what is incomplete. Empty: nothing is incomplete yet.
void SetScreenEnding(int fd, std::string_view bytes);
void SetIncomplete(std::string_view line);

// A warning held for the end of the run, written by the handler too. Kept in a bounded buffer;
// what does not fit is counted, and the count is said with `where` those warnings are ("in the
// report (FILE)"; by default "not shown (--report FILE keeps them all)", as the closing says).
void Hold(std::string_view line);
void SetDroppedWhere(std::string_view where);

}  // namespace pelorin::interrupt
