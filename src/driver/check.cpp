#include "driver/check.h"

#include <unistd.h>

#include <cstdio>
#include <map>
#include <regex>
#include <vector>

#include "common/error.h"
#include "common/paths.h"
#include "common/record.h"
#include "common/session.h"
#include "config/config.h"
#include "files/file_records.h"
#include "files/files.h"
#include "intake/intake.h"
#include "messages/messages.h"
#include "textsections/section_records.h"
#include "textsections/textsections.h"
#include "users/users.h"

namespace pelorin {
namespace {

constexpr const char* kWwivQuestion = "What is the full path of your WWIV directory";

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool IsAbsolute(std::string_view path) {
  return path.size() >= 2 && path[1] == ':';
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

// The folder a path stored in config.dat names: absolute, or inside the WWIV directory.
std::string Folder(const Session& s, const std::string& stored) {
  return IsAbsolute(stored) ? stored : Join(s.g.WwivDir, stored);
}

// The names of the file areas and text sections by their listing, so that their problems are
// filed under the listing they come from.
std::map<std::string, std::string> ListingsByName(Session& s, const char* list, int size,
                                                  Field name, Field stem, const char* ext) {
  std::map<std::string, std::string> out;
  dos::File file = s.dos.OpenReadOnly(Join(s.g.DataDir, list));
  for (Bytes rec = file.Read(static_cast<std::size_t>(size)); !rec.empty();
       rec = file.Read(static_cast<std::size_t>(size))) {
    rec = PadRecord(rec, static_cast<std::size_t>(size));
    out.emplace(GetText(rec, name), Join(s.g.DataDir, Upper(GetText(rec, stem)) + ext));
  }
  return out;
}

// One warning as a problem line: the file it is about, and what is wrong with it.
struct Problem {
  std::string file;
  std::string text;
};

class ProblemFiler {
 public:
  explicit ProblemFiler(Session& s) : s_(s) {}

  void Load() {
    areas_ = ListingsByName(s_, "dirs.dat", directory_record::kSize, directory_record::kName,
                            directory_record::kFileName, ".DIR");
    sections_ = ListingsByName(s_, "gfile.dat", section_record::kSize, section_record::kName,
                               section_record::kFileName, ".GFL");
  }

  Problem File(const std::string& warning) const {
    static const std::regex kOwner(R"re(^(file area|text section) "([^"]*)")re");
    std::smatch owner;
    if (std::regex_search(warning, owner, kOwner)) {
      const auto& by_name = owner[1] == "file area" ? areas_ : sections_;
      auto found = by_name.find(owner[2]);
      if (found != by_name.end()) return {found->second, warning};
    }
    // The first file name outside quotes, with the folder it is said to be "in" when given.
    static const std::regex kName(
        R"re((?:"[^"]*")|(([A-Za-z]:\\?)?(?:[^\s"\\:;,()]+\\)*[A-Za-z0-9_$~!#&@^-]+\.[A-Za-z0-9_$~!#&@^-]*[A-Za-z][A-Za-z0-9_$~!#&@^-]*)(?: in ([^\s;,]+))?)re");
    for (std::sregex_iterator it(warning.begin(), warning.end(), kName), end; it != end; ++it) {
      const std::smatch& m = *it;
      if (!m[1].matched) continue;  // a quoted text: a name the board gave, not a file
      std::string name = m[1];
      std::string path;
      if (IsAbsolute(name)) {
        path = name;
      } else if (m[3].matched) {
        path = Join(Folder(s_, m[3]), name);
      } else {
        path = Resolve(name);
      }
      std::string text = warning;
      if (m.position(0) == 0) {
        text = warning.substr(static_cast<std::size_t>(m.length(0)));
        if (text.rfind(": ", 0) == 0 || text.rfind(", ", 0) == 0) text = text.substr(2);
        if (!text.empty() && text[0] == ' ') text = text.substr(1);
      }
      return {Upper(path), text};
    }
    return {"(the board)", warning};
  }

 private:
  // A bare file name: in the first WWIV folder that holds it, else in the data folder.
  std::string Resolve(const std::string& name) const {
    for (const std::string& folder :
         {s_.g.DataDir, Folder(s_, s_.g.MsgsDir), s_.g.WwivDir, Folder(s_, s_.g.GfilesDir)}) {
      if (!folder.empty() && s_.dos.Find(Join(folder, name))) return Join(folder, name);
    }
    return Join(s_.g.DataDir.empty() ? s_.g.WwivDir : s_.g.DataDir, name);
  }

  Session& s_;
  std::map<std::string, std::string> areas_, sections_;
};

// The folders the tree step would make, made in memory for the steps that work in them.
void MakeVirtualTree(Session& s) {
  for (const char* folder : {"DATA", "DATABASE"}) {
    std::string path = Join(s.g.VbbsDir, folder);
    if (!s.dos.IsDirectory(path)) s.dos.MakeDirectory(path);
  }
}

std::int64_t Get(const Session& s, const std::string& key) {
  auto it = s.counts.find(key);
  return it == s.counts.end() ? 0 : it->second;
}

std::string CountLines(const Session& s) {
  auto n = [&](const char* key) { return std::to_string(Get(s, key)); };
  std::string out;
  out += "  users:            " + n("users") + "\n";
  out += "  voting questions: " + n("voting questions") + "\n";
  out += "  sub-boards:       " + n("sub-boards") + ", with " + n("messages") + " messages\n";
  out += "  private mail:     " + n("letters") + " letters\n";
  out += "  file areas:       " + n("file areas") + ", with " + n("files listed") +
         " files listed, " + n("files copied") + " of them in their folders\n";
  out += "  text sections:    " + n("text sections") + ", with " + n("text files listed") +
         " texts listed, " + n("text files copied") + " of them in their folders\n";
  return out;
}

using Step = void (*)(Session&);
struct NamedStep {
  const char* name;
  Step run;
};

// The reading steps of a conversion, in its order; the archives, the tree and the final set-up
// read nothing of WWIV's that these do not.
constexpr NamedStep kSteps[] = {
    {"main.cfg", WriteMainCfg},
    {"channels.cfg", WriteChannelsCfg},
    {"secure.cfg", WriteSecureCfg},
    {"nethost.cfg", WriteNetworkHostFiles},
    {"ctrlpanl.cfg", WriteControlPanel},
    {"doors.cfg", WriteDoors},
    {"the users", ConvertUsers},
    {"the voting questions", ConvertVoting},
    {"the message areas", ConvertMessageAreas},
    {"the private mail", ConvertEmail},
    {"the file areas", ConvertFileAreas},
    {"the text sections", ConvertTextSections},
};

}  // namespace

CheckResult RunCheck(dos::Machine& machine, Console& ask, const CheckOptions& options) {
  machine.SetDryRun(true);
  MemoryScreen screen;  // the steps' progress rows are not part of the report
  ScriptedAnswers no_answers({});
  Console console(screen, no_answers);
  Session s(machine, console);
  s.settings.name_missing_files = true;
  std::vector<std::string> warnings;
  s.warning_sink = [&](const std::string& text) { warnings.push_back(text); };
  machine.SetWarningSink([&](const std::string& text) { s.Warn(text); });

  CheckResult result;
  std::vector<Problem> problems;
  s.g.VbbsDir = CurrentDirectory(s);
  try {
    if (options.wwiv_dir) {
      s.g.WwivDir = StripTrailingBackslash(*options.wwiv_dir);
    } else {
      while (FileExists(s, s.g.WwivDir + "\\config.dat") == "N") {
        s.g.WwivDir = StripTrailingBackslash(ask.Ask(kWwivQuestion));
      }
    }
    if (s.g.WwivDir.empty()) s.g.WwivDir = s.g.VbbsDir.substr(0, 2);
    if (!machine.IsDirectory(s.g.WwivDir)) {
      result.exit_code = 1;
      result.report = Upper(s.g.WwivDir) + ": no such folder; nothing was checked\n";
      return result;
    }
    s.g.WwivDir = machine.AbsoluteDosPath(s.g.WwivDir);
    ReadWwivConfig(s);
  } catch (const InputEnded& ended) {
    ask.LineEnd();
    result.exit_code = 4;
    result.report = std::string("pelorin: ") + ended.what() + "; nothing was checked\n";
    return result;
  } catch (const RunStopped&) {
    result.exit_code = 1;
    result.report = s.g.VbbsDir + ": the check cannot run in the WWIV data directory\n";
    return result;
  } catch (const DosError& e) {
    result.exit_code = 1;
    result.report = Upper(e.path()) + ": cannot " + e.operation() + ": " + e.reason() +
                    "; nothing more was checked\n";
    return result;
  }
  s.g.NetworkKind = !options.network.empty() ? options.network : s.g.NodeNumber > 0 ? "N" : "";
  ChooseNetwork(s);

  ProblemFiler filer(s);
  filer.Load();
  MakeVirtualTree(s);
  for (const NamedStep& step : kSteps) {
    try {
      // The file areas finish database.cfg; a failed message step leaves none open.
      if (step.run == ConvertFileAreas && !s.database_cfg) {
        s.database_cfg = machine.OpenBinary(Join(s.g.VbbsDir, "database.cfg"));
      }
      step.run(s);
    } catch (const DosError& e) {
      s.Warn(e.path() + ": cannot " + e.operation() + " (" + e.reason() + "); " + step.name +
             " stopped there");
      s.database_cfg.reset();
    }
  }

  // Problems grouped by file, the files in the order their first problem came.
  std::vector<std::string> order;
  std::map<std::string, std::vector<std::string>> by_file;
  for (const std::string& warning : warnings) {
    Problem p = filer.File(warning);
    if (!by_file.count(p.file)) order.push_back(p.file);
    by_file[p.file].push_back(p.text);
  }
  result.report = "Pelorin check of the WWIV board in " + s.g.WwivDir + ": " +
                  std::string(s.g.BoardName) + "\n" + CountLines(s);
  if (warnings.empty()) {
    result.report += "No problems found: the board can be converted as it is.\n";
    return result;
  }
  result.exit_code = 1;
  result.report += std::to_string(warnings.size()) +
                   (warnings.size() == 1 ? " problem" : " problems") + " found, by file:\n";
  for (const std::string& file : order) {
    for (const std::string& text : by_file[file]) result.report += file + ": " + text + "\n";
  }
  return result;
}

int CheckFromCommandLine(dos::Machine& machine, const CheckOptions& options) {
  // The question, when there is one, goes to stdout as a conversion asks it.
  bool terminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
  auto screen = terminal ? MakeAnsiScreen(STDOUT_FILENO) : MakePlainScreen(STDOUT_FILENO);
  auto answers = terminal ? MakeTerminalAnswers(STDIN_FILENO) : MakeLineAnswers(STDIN_FILENO);
  Console ask(*screen, *answers);
  CheckResult result = RunCheck(machine, ask, options);
  screen->Flush();
  std::FILE* out = result.exit_code == 4 ? stderr : stdout;
  std::fputs(result.report.c_str(), out);
  return result.exit_code;
}

}  // namespace pelorin
