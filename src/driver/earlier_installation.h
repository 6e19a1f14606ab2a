// An earlier VBBS installation in the folder a conversion is started in: found before anything
// is written, so that the sysop is asked before it is written over.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "dos/machine.h"

namespace pelorin {

// The host file, in the installation folder, that starts the converted board in DOSBox.
inline constexpr const char* kBoardDosboxConfig = "dosbox-vbbs.conf";

struct EarlierInstallation {
  std::string folder;          // DOS path, such as C:\VBBS
  std::string converted;       // local time of the conversion, "2027-01-02 14:03"
  bool changed_since = false;  // a file of the installation is newer than the conversion

  // "C:\VBBS holds a VBBS installation (converted 2027-01-02 14:03, changed since)"
  std::string Description() const;
};

// Looks at the machine's current directory: the files a conversion writes there (MAIN.CFG,
// DATABASE.CFG, SYSPATHS.CFG, DATA\USERFILE.DAT) mark an earlier one. The conversion's time is
// that of the DOSBox configuration it wrote last, else of the newest of those files; "changed
// since" when VBBS (or anyone) wrote a file of the installation later.
std::optional<EarlierInstallation> FindEarlierInstallation(const dos::Machine& machine);

}  // namespace pelorin
