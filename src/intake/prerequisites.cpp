#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "common/console.h"
#include "common/error.h"
#include "common/network.h"
#include "dos/machine.h"
#include "intake/intake.h"
#include "run/installation_path.h"
#include "run/paths.h"

namespace pelorin {
namespace {

void Abort(Session& s, IntakeStop reason, std::string_view message, std::string note = {}) {
  s.con.PrintLine(message);
  throw IntakeStopped(reason, std::move(note));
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
  // Appended piece by piece: GCC 12 sees a false out-of-bounds copy in the chained operator+.
  std::string shown = "the character ";
  shown += c;
  shown += " (";
  shown += code;
  shown += ")";
  return shown;
}

// `what`: "the installation folder" or "the WWIV directory"; `instead`: what else to do.
void CheckFolderPath(Session& s, IntakeStop refused_as, const std::string& path,
                     const std::string& what, const std::string& instead) {
  const std::optional<char> refused = RefusedCharacter(path);
  if (!refused) return;
  std::string shown;
  for (char c : path) {
    const auto u = static_cast<unsigned char>(c);
    shown += u < 32 || u == 127 ? '?' : c;
  }
  Abort(s, refused_as,
        "*** The path of this folder holds a character DOS does not allow - Aborting ***",
        what + " " + shown + " holds " + Shown(*refused) +
            ", which DOS does not allow in a name: rename it" + instead + "; nothing was written");
}

// Distributions ship the connector archive under either name.
bool HasNetworkArchive(Session& s) {
  return std::any_of(std::begin(kNetworkArchives), std::end(kNetworkArchives),
                     [&](std::string_view archive) { return FileExists(s, archive); });
}

constexpr const char* kWwivQuestion = "What is the full path of your WWIV directory";
constexpr const char* kWwivLabel = "WWIV directory";  // the answer's line in a log

}  // namespace

std::optional<WwivRefusal> WhyNotWwivDirectory(Session& s, const std::string& typed, bool quote) {
  const std::string dir = StripTrailingBackslash(typed);
  // An empty one is the current drive's root.
  if (FileExists(s, InFolder(dir.empty() ? "\\" : dir, "config.dat"))) return std::nullopt;
  // Named by what it is, or (when a later line of the input may be in it) by its line number.
  auto named = [&](const std::string& what, const std::string& bare) {
    if (quote) return WwivRefusal{what, {}};
    return WwivRefusal{
        "line " + std::to_string(s.con.AnswerLineNumber()) + " of the input: " + bare, {}};
  };
  // The same, for a text that starts with the folder.
  auto named_folder = [&](const std::string& what, const std::string& bare) {
    WwivRefusal refusal = named(what, bare);
    if (quote) refusal.folder = dir;
    return refusal;
  };
  if (typed.empty())
    return WwivRefusal{"empty answer: give the WWIV directory, such as D:\\WWIV", {}};
  if (typed[0] == '/' || typed[0] == '~') {
    return WwivRefusal{"that is a host path; give the DOS path, such as D:\\WWIV", {}};
  }
  if (typed.find('/') != std::string::npos) {
    std::string dos = typed;
    for (char& c : dos) c = c == '/' ? '\\' : c;
    return named("use \\ in DOS paths: " + dos, "use \\ in DOS paths");
  }
  if (HasDrive(typed)) {
    const char letter = UpperCase(DriveOf(typed))[0];
    if (!s.dos.drives().count(letter)) {
      const std::string drive = std::string(1, letter) + ":";
      return named("drive " + drive + " is not mapped (add --drive " + drive + "=DIR)",
                   "its drive is not mapped (add --drive X:=DIR)");
    }
  }
  // A relative answer is taken from the folder Pelorin started in: the refusal says where that is.
  const bool relative = !dir.empty() && !HasDrive(dir) && dir[0] != '\\';
  const std::string meant = s.dos.AbsoluteDosPath(dir);
  const std::string shown = relative ? dir + " (that is " + meant + ")" : dir;
  const std::string from = relative ? " (taken from " + s.dos.CurrentDirectory() + ")" : "";
  if (!s.dos.IsDirectory(dir)) {
    return named_folder(shown + ": no such folder", "no such folder" + from);
  }
  return named_folder(shown + " holds no CONFIG.DAT", "that folder holds no CONFIG.DAT" + from);
}

std::string GivenWwivRefused(const std::string& given, const WwivRefusal& why) {
  return "--wwiv " + (why.folder == given ? why.text : given + ": " + why.text);
}

std::string AskWwivDirectory(Session& s, Console& con, const std::optional<std::string>& given) {
  // The probe comes before the first question: a drive root holding config.dat is taken unasked.
  if (!given && FileExists(s, "\\config.dat")) return "";
  if (given) {
    const std::string typed = AnswerValue(con.GivenLine(kWwivQuestion, *given, false, kWwivLabel));
    if (auto why = WhyNotWwivDirectory(s, typed, true)) {
      throw IntakeStopped(IntakeStop::kWwivRefused,
                          GivenWwivRefused(*given, *why) + "; nothing was done");
    }
    return StripTrailingBackslash(typed);
  }
  for (bool first = true;; first = false) {
    // Piped, the first line is the directory's own; a later one may be meant for another
    // question (the password), so it is neither echoed nor repeated in the refusal.
    const bool later_line = !first && con.AnswerLineNumber() > 0;
    const std::string typed = AnswerValue(con.AskLine(kWwivQuestion, later_line, "? ", kWwivLabel));
    const auto why = WhyNotWwivDirectory(s, typed, !later_line);
    if (!why) {
      con.Accepted();
      return StripTrailingBackslash(typed);
    }
    con.Refuse(why->text);
  }
}

void PrerequisiteChecks(Session& s, BoardPaths& paths) {
  ShowBanner(s.con);
  // All are probed first, so that the warnings name every file that is missing, also when the
  // run stops at the first; the screen's lines go with the banner, the warnings stay for the
  // closing report.
  // PKUNZIP.EXE is not looked for: the archives are unpacked by Pelorin itself.
  const bool dsz = FileExists(s, "dsz.com") || FileExists(s, "dsz.exe");
  const bool vbbs = FileExists(s, "vbbs531.zip");
  const bool network = HasNetworkArchive(s);
  if (!dsz) {
    s.Warn(s.dos.AbsoluteDosPath("dsz.com"),
           "is not there (nor DSZ.EXE): the board will be unable to send or receive files");
  }
  if (!vbbs) {
    s.Warn(s.dos.AbsoluteDosPath("vbbs531.zip"),
           "is not there: the conversion cannot start without the VBBS distribution archive");
  }
  if (!network) {
    s.Warn(s.dos.AbsoluteDosPath(kNetworkArchives[0]),
           "is not there (nor " + std::string(kNetworkArchives[1]) +
               "): the board will be unable to connect to WWIVnet and WWIVlink");
  }
  const std::string start_here = s.dos.CurrentDirectory() +
                                 " must hold VBBS531.ZIP: start pelorin in the folder where VBBS "
                                 "is to be installed";
  if (!dsz) s.con.PrintLine("*** Can't find DSZ - You will be unable to send or receive files ***");
  if (!vbbs) {
    Abort(s, IntakeStop::kNoDistribution, "*** Can't find VBBS531.ZIP - Aborting ***", start_here);
  }
  if (!network) {
    s.con.PrintLine("*** Can't find " + std::string(kNetworkArchives[0]) + " ***");
    s.con.PrintLine("*** You will be unable to connect to WWIVnet and WWIVlink ***");
  }

  paths.VbbsDir = CurrentDirectory(s);
  CheckFolderPath(s, IntakeStop::kUnfitInstallation, paths.VbbsDir, "the installation folder",
                  " (or install in another folder)");
  // Refused before the first question: VBBS could not find its folders there.
  if (const std::optional<std::string> why = UnfitInstallation(paths.VbbsDir)) {
    Abort(s, IntakeStop::kUnfitInstallation, "*** VBBS cannot run in this folder - Aborting ***",
          *why + "; nothing was written");
  }
  paths.WwivDir = AskWwivDirectory(s, s.con, s.given.wwiv_dir);
  // An empty path found config.dat in the root of the current drive.
  if (paths.WwivDir.empty()) paths.WwivDir = DriveOf(CurrentDirectory(s));

  // As DOS takes the answer in the installation folder, the current one: a relative one is taken
  // from it, and one typed in lower case reads as DOS gives it.
  Result<std::string, DosError> wwiv = s.dos.FolderToEnter(DriveRoot(paths.WwivDir));
  if (!wwiv) throw wwiv.error();
  paths.WwivDir = std::move(wwiv).value();
  // The WWIV directory goes as it stands into the network batch files.
  CheckFolderPath(s, IntakeStop::kUnfitWwivDirectory, paths.WwivDir, "the WWIV directory", "");
  // Nothing of WWIV's is written however it is reached (another drive letter, a link, a bind
  // mount): its folder is known from here on by what it is, not by its name.
  s.dos.OwnTree(paths.VbbsDir);
  s.dos.ProtectTree(paths.WwivDir, "the WWIV tree");
  // Installing over WWIV would overwrite and delete WWIV's own files.
  if (paths.WwivDir == paths.VbbsDir || s.dos.SameThing(paths.WwivDir, paths.VbbsDir)) {
    Abort(s, IntakeStop::kInstallationIsWwiv,
          "*** VBBS cannot be installed in the WWIV directory - Aborting ***",
          paths.VbbsDir +
              " is the WWIV directory: start pelorin in the folder where VBBS is to be "
              "installed");
  }
}

}  // namespace pelorin
