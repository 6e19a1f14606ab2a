// An earlier VBBS installation in the folder a conversion is started in: found before anything
// is written, so that the sysop is asked before it is written over.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dos/machine.h"

namespace pelorin {

// The host file, in the installation folder, that starts the converted board in DOSBox.
inline constexpr const char* kBoardDosboxConfig = "dosbox-vbbs.conf";

// Files a conversion writes in the installation folder, in the order a note names them: one of
// them there means a conversion ran before, and the next one writes over it.
inline constexpr const char* kWrittenByAConversion[] = {"MAIN.CFG", "SYSPATHS.CFG", "DATABASE.CFG",
                                                        "DATA\\USERFILE.DAT"};
// Written by a conversion's last step: it counts for the time of an earlier one as well.
inline constexpr const char* kWrittenLast = "TEXT\\TAGLINE.1";

struct EarlierInstallation {
  std::string folder;          // DOS path, such as C:\VBBS
  std::string converted;       // local time of the conversion, "2027-01-02 14:03"
  bool changed_since = false;  // a file of the installation is newer than the conversion

  // "C:\VBBS holds a VBBS installation (converted 2027-01-02 14:03, changed since)"
  std::string Description() const;
};

// Looks at the machine's current directory: the files a conversion writes there
// (kWrittenByAConversion, kWrittenLast) mark an earlier one. The conversion's time is that of
// the DOSBox configuration it wrote last, else of the newest of those files; "changed since" when
// VBBS (or anyone) wrote a file of the installation later.
// `changes`: whether "changed since" is looked for (a walk of the whole installation); not when
// the installation is written over unasked.
std::optional<EarlierInstallation> FindEarlierInstallation(const dos::Machine& machine,
                                                           bool changes = true);

// Those of kWrittenByAConversion in `dir` ("MAIN.CFG, DATA\USERFILE.DAT"), comma-separated;
// kWrittenLast when it is the only one there; empty when there are none.
std::string EarlierInstallationFiles(const dos::Machine& machine, const std::string& dir);

// The note on an installation folder that holds an earlier installation, whose `files` are there
// (as EarlierInstallationFiles names them): "holds an earlier installation (MAIN.CFG): a
// conversion writes over it", where `writer` is "a conversion" or "this conversion".
std::string EarlierInstallationNote(const std::string& files, std::string_view writer);

}  // namespace pelorin
