#include "driver/driver.h"

#include "common/error.h"
#include "common/interrupt.h"
#include "config/config.h"
#include "files/files.h"
#include "install/install.h"
#include "intake/intake.h"
#include "messages/messages.h"
#include "textsections/textsections.h"
#include "users/users.h"

namespace pelorin {
namespace {

// The console's number form: a blank (or "-") before the digits, one blank after.
std::string ConsoleNumber(long long n) {
  return (n < 0 ? "-" : " ") + NumberText(n) + " ";
}

using Step = void (*)(Session&);

constexpr Step kSteps[] = {
    PrerequisiteChecks,  // 1
    [](Session& s) {     // 2
      ReadWwivConfig(s);
      VerifySysop(s);
    },
    ExpandArchives,         // 3
    WriteMainCfg,           // 4
    WriteChannelsCfg,       // 5
    BuildDirectoryTree,     // 6
    WriteSecureCfg,         // 7
    WriteNetworkHostFiles,  // 8
    WriteControlPanel,      // 9
    WriteDoors,             // 10
    ConvertUsers,           // 11
    ConvertVoting,          // 12
    ConvertMessageAreas,    // 13
    ConvertEmail,           // 14
    ConvertFileAreas,       // 15
    ConvertTextSections,    // 16
    FinalSetUp,             // 17
};
constexpr std::size_t kFirstWritingStep = 2;  // archive expansion

}  // namespace

std::string ErrorLine(int number, int place) {
  return "Error " + ConsoleNumber(number) + " at Address " + ConsoleNumber(place);
}

int ConversionDriver(Session& s, std::FILE* err) {
  try {
    for (std::size_t step = 0; step < std::size(kSteps); ++step) {
      // Intake only reads; from the archives on, the installation is being written.
      if (step == kFirstWritingStep) {
        interrupt::SetIncomplete("the VBBS installation in " + s.g.VbbsDir +
                                 " is incomplete; run pelorin again to redo it");
      }
      kSteps[step](s);
    }
    interrupt::SetIncomplete("");
  } catch (const RunStopped& stop) {
    s.con.Finish();
    if (!stop.note.empty()) std::fprintf(err, "pelorin: %s\n", stop.note.c_str());
    return stop.exit_code;
  } catch (const InputEnded& ended) {
    s.con.LineEnd();
    s.con.Finish();
    // The refusal was shown where the question was; said again here, it tells why no answer
    // was taken.
    if (!s.con.refusal().empty()) std::fprintf(err, "pelorin: %s\n", s.con.refusal().c_str());
    std::fprintf(err, "pelorin: %s; nothing more was done.\n", ended.what());
    return exit_code::kInputEnded;
  } catch (const DosError& e) {
    // At the cursor, as the trap always printed it; on a line of its own when that is cheap.
    if (!s.con.screen().AtLineStart()) s.con.LineEnd();
    s.con.PrintLine(ErrorLine(e.number(), e.place()));
    s.con.Finish();
    std::fprintf(err, "pelorin: %s %s: %s\n", e.operation().c_str(), e.path().c_str(),
                 e.reason().c_str());
    std::fprintf(err, "pelorin: the conversion stopped there; files written so far are kept.\n");
    return exit_code::kError;
  }
  s.con.Finish();
  return exit_code::kDone;
}

}  // namespace pelorin
