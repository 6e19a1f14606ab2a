#include "common/error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace pelorin {
namespace {

// Whatever ends a run is caught as one type that says why, with which exit status, and (for a
// failure) which DOS error.
TEST(RunEnded, EachEndCarriesItsCauseExitStatusAndNumber) {
  struct Case {
    const char* name;
    std::function<void()> end;
    RunEnded::Cause cause;
    int exit_status;
    int number;
    const char* what;
  } cases[] = {
      {"a failure",
       [] { throw DosError(dos_error::kPathNotFound, "open", "C:\\X.DAT", "path not found"); },
       RunEnded::Cause::kFailure, 1, 76, "open C:\\X.DAT: path not found"},
      {"a failure from errno", [] { FailFromErrno(ENOSPC, "write", "C:\\Y.DAT"); },
       RunEnded::Cause::kFailure, 1, 61, "write C:\\Y.DAT: No space left on device"},
      {"a stop with a note", [] { throw RunStopped(3, "C:\\VBBS holds no VBBS531.ZIP"); },
       RunEnded::Cause::kStopped, 3, 0, "C:\\VBBS holds no VBBS531.ZIP"},
      {"a stop without one", [] { throw RunStopped(2); }, RunEnded::Cause::kStopped, 2, 0, ""},
      {"the input's end", [] { throw InputEnded(); }, RunEnded::Cause::kInputEnded, 4, 0,
       "input ended before an answer was given"},
      {"a line too long", [] { throw InputEnded("an answer line ran past 64 MiB"); },
       RunEnded::Cause::kInputEnded, 4, 0, "an answer line ran past 64 MiB"},
      {"a usage error", [] { throw BadUsage("--network wants N or L (got 'X')"); },
       RunEnded::Cause::kBadUsage, 2, 0, "--network wants N or L (got 'X')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.end();
      ADD_FAILURE() << "nothing was thrown";
    } catch (const RunEnded& end) {
      EXPECT_EQ(end.cause(), c.cause);
      EXPECT_EQ(end.exit_status(), c.exit_status);
      EXPECT_EQ(end.number(), c.number);
      EXPECT_STREQ(end.what(), c.what);
    }
  }
}

// The place names the line that threw, so two throws a line apart differ and one line's are equal.
TEST(RunEnded, ThePlaceIsThatOfTheThrow) {
  auto at = [](int line) { return RunStopped(3, "", "src/x/y.cpp", line).place(); };
  EXPECT_EQ(at(10), at(10));
  EXPECT_NE(at(10), at(11));
  EXPECT_EQ(DosError(5, "make directory", "C:\\A", "exists", "src/x/y.cpp", 10).place(), at(10));
}

}  // namespace
}  // namespace pelorin
