#include <string>
#include <vector>

#include "install/install.h"
#include "run/paths.h"

namespace pelorin {
namespace {

// What the installation folder held before the run and the conversion reads: no member of an
// archive goes over them.
const std::vector<std::string> kPrerequisites = {"PKUNZIP.EXE", "VBBS531.ZIP",  "DSZ.COM",
                                                 "DSZ.EXE",     "VWW4-531.ZIP", "VWW4-53B.ZIP"};

// The connector archive ships as vww4-531.zip or vww4-53b.zip; the first one present is used.
std::string NetworkArchive(Session& s) {
  if (FileExists(s, "vww4-531.zip")) return "vww4-531";
  if (FileExists(s, "vww4-53b.zip")) return "vww4-53b";
  return "";
}

}  // namespace

void ExpandArchives(Session& s) {
  ChangeTo(s, s.g.VbbsDir);
  s.progress.Note(Stage::kArchives, "Expanding ZIP files");
  s.dos.Unzip("vbbs531", {}, kPrerequisites);
  const std::string network = NetworkArchive(s);
  if (!network.empty()) {
    s.dos.Unzip(network, "vww4.exe", kPrerequisites);
    s.dos.Unzip(network, "vwwivsys.doc", kPrerequisites);
  }
}

}  // namespace pelorin
