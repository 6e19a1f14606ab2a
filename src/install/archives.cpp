#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/error.h"
#include "common/network.h"
#include "dos/machine.h"
#include "install/install.h"
#include "run/paths.h"
#include "run/progress.h"

namespace pelorin {
namespace {

// What the installation folder held before the run and the conversion reads: no member of an
// archive goes over them.
const std::vector<std::string> kPrerequisites = {"PKUNZIP.EXE",
                                                 "VBBS531.ZIP",
                                                 "DSZ.COM",
                                                 "DSZ.EXE",
                                                 std::string(kNetworkArchives[0]),
                                                 std::string(kNetworkArchives[1])};

// The first of the connector's archives that is present.
std::string NetworkArchive(Session& s) {
  for (std::string_view archive : kNetworkArchives) {
    if (FileExists(s, archive)) return std::string(archive);
  }
  return "";
}

}  // namespace

void ExpandArchives(Session& s, const Board& board) {
  // PKUNZIP extracts into the current folder, and the archives are found by name in it.
  ChangeTo(s, board.VbbsDir);
  s.progress.Note(Stage::kArchives, "Expanding ZIP files");
  std::set<std::string> held;
  s.dos.Unzip("vbbs531", {}, kPrerequisites, &held);
  // Without them there is no board to start, whatever else the archive held: "bbs" and "vcom",
  // as DOS runs them (an .EXE in the distribution; a .COM or .BAT would do as well).
  std::string lacking;
  for (const std::string program : {"BBS", "VCOM"}) {
    if (held.contains(program + ".EXE") || held.contains(program + ".COM") ||
        held.contains(program + ".BAT")) {
      continue;
    }
    lacking += (lacking.empty() ? "" : " nor ") + program + ".EXE";
  }
  if (!lacking.empty()) {
    s.con.PrintLine("*** VBBS531.ZIP is not the VBBS distribution - Aborting ***");
    throw RunStopped{exit_code::kMissingPrerequisite,
                     s.dos.AbsoluteDosPath("vbbs531.zip") + " holds no " + lacking +
                         ": it is not the VBBS 5.31 distribution; put the distribution's "
                         "VBBS531.ZIP there and run pelorin again"};
  }
  const std::string network = NetworkArchive(s);
  if (!network.empty()) {
    s.dos.Unzip(network, "vww4.exe", kPrerequisites);
    s.dos.Unzip(network, "vwwivsys.doc", kPrerequisites);
  }
}

}  // namespace pelorin
