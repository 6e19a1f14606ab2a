#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "common/error.h"
#include "intake/intake.h"
#include "run/paths.h"

namespace pelorin {
namespace {

void Abort(Session& s, std::string_view message, std::string note = {}) {
  s.con.PrintLine(message);
  throw RunStopped{3, std::move(note)};
}

// The first character of a path that DOS does not take in a name, if any. The path goes as it
// stands into syspaths.cfg and the network batch files, where a line end in it would start a
// command of its own.
std::optional<char> RefusedCharacter(std::string_view path) {
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto c = static_cast<unsigned char>(path[i]);
    if (c < 32 || c == 127 ||
        std::string_view("\"*?<>|+=;,[]").find(path[i]) != std::string_view::npos ||
        (path[i] == ':' && i != 1)) {
      return path[i];
    }
  }
  return std::nullopt;
}

std::string Shown(char c) {
  const auto u = static_cast<unsigned char>(c);
  char code[8];
  std::snprintf(code, sizeof code, "%d", u);
  if (u < 32 || u == 127) return std::string("the control character ") + code;
  return std::string("the character ") + c + " (" + code + ")";
}

void CheckInstallationPath(Session& s, const std::string& path) {
  const std::optional<char> refused = RefusedCharacter(path);
  if (!refused) return;
  std::string shown;
  for (char c : path) {
    const auto u = static_cast<unsigned char>(c);
    shown += u < 32 || u == 127 ? '?' : c;
  }
  Abort(s, "*** The path of this folder holds a character DOS does not allow - Aborting ***",
        "the installation folder " + shown + " holds " + Shown(*refused) +
            ", which DOS does not allow in a name: rename it (or install in another folder); "
            "nothing was written");
}

// Distributions ship the connector archive under either name.
bool HasNetworkArchive(Session& s) {
  return FileExists(s, "vww4-531.zip") || FileExists(s, "vww4-53b.zip");
}

// Why a typed WWIV directory was not taken: the three ways a sysop goes wrong.
std::string WhyNotWwiv(Session& s, const std::string& typed) {
  if (!typed.empty() && (typed[0] == '/' || typed[0] == '~')) {
    return "that is a host path; give the DOS path, such as D:\\WWIV";
  }
  if (typed.size() >= 2 && typed[1] == ':') {
    char letter = UpperCase(typed.substr(0, 1))[0];
    if (!s.dos.drives().count(letter)) {
      std::string drive = std::string(1, letter) + ":";
      return "drive " + drive + " is not mapped (add --drive " + drive + "=DIR)";
    }
  }
  std::string shown = typed.empty() ? std::string(1, s.dos.CurrentDrive()) + ":\\" : typed;
  return shown + " holds no CONFIG.DAT";
}

}  // namespace

std::string AskWwivDirectory(Session& s, Console& con) {
  std::string dir;
  std::optional<std::string> typed;  // none before the first question
  while (!FileExists(s, dir + "\\config.dat")) {
    if (typed) con.Refuse(WhyNotWwiv(s, *typed));
    typed = con.Ask("What is the full path of your WWIV directory");
    dir = StripTrailingBackslash(*typed);
  }
  con.Accepted();
  return dir;
}

void PrerequisiteChecks(Session& s) {
  ShowBanner(s.con);
  // All are probed first, so that the warnings name every file that is missing, also when the
  // run stops at the first; the screen's lines go with the banner, the warnings stay for the
  // closing report.
  const bool pkunzip = FileExists(s, "pkunzip.exe");
  const bool dsz = FileExists(s, "dsz.com") || FileExists(s, "dsz.exe");
  const bool vbbs = FileExists(s, "vbbs531.zip");
  const bool network = HasNetworkArchive(s);
  if (!pkunzip) {
    s.Warn(s.dos.AbsoluteDosPath("pkunzip.exe"),
           "is not there: the conversion cannot start without it (any stand-in file will do: "
           "Pelorin unpacks the archives itself)");
  }
  if (!dsz) {
    s.Warn(s.dos.AbsoluteDosPath("dsz.com"),
           "is not there (nor DSZ.EXE): the board will be unable to send or receive files");
  }
  if (!vbbs) {
    s.Warn(s.dos.AbsoluteDosPath("vbbs531.zip"),
           "is not there: the conversion cannot start without the VBBS distribution archive");
  }
  if (!network) {
    s.Warn(s.dos.AbsoluteDosPath("vww4-531.zip"),
           "is not there (nor VWW4-53B.ZIP): the board will be unable to connect to WWIVnet and "
           "WWIVlink");
  }
  if (!pkunzip) Abort(s, "*** Can't find PKUNZIP.EXE - Aborting ***");
  if (!dsz) s.con.PrintLine("*** Can't find DSZ - You will be unable to send or receive files ***");
  if (!vbbs) Abort(s, "*** Can't find VBBS531.ZIP - Aborting ***");
  if (!network) {
    s.con.PrintLine("*** Can't find VWW4-531.ZIP ***");
    s.con.PrintLine("*** You will be unable to connect to WWIVnet and WWIVlink ***");
  }

  s.g.VbbsDir = CurrentDirectory(s);
  CheckInstallationPath(s, s.g.VbbsDir);
  s.g.WwivDir = AskWwivDirectory(s, s.con);
  // An empty path found config.dat in the root of the current drive.
  if (s.g.WwivDir.empty()) s.g.WwivDir = CurrentDirectory(s).substr(0, 2);

  ChangeTo(s, s.g.WwivDir);
  s.g.WwivDir = CurrentDirectory(s);
  ChangeTo(s, s.g.VbbsDir);
  // Nothing of WWIV's is written however it is reached (another drive letter, a link, a bind
  // mount): its folder is known from here on by what it is, not by its name.
  s.dos.OwnTree(s.g.VbbsDir);
  s.dos.ProtectTree(s.g.WwivDir, "the WWIV tree");
  // Installing over WWIV would overwrite and delete WWIV's own files.
  if (s.g.WwivDir == s.g.VbbsDir || s.dos.SameThing(s.g.WwivDir, s.g.VbbsDir)) {
    Abort(s, "*** VBBS cannot be installed in the WWIV directory - Aborting ***");
  }
}

}  // namespace pelorin
