// pelorin --tour: what the installation holds, read with the read-back's own tables.
#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <vector>

#include "common/cp437.h"
#include "verify/installation.h"
#include "verify/vbbs_files.h"
#include "verify/verify.h"

namespace pelorin::verify {

namespace {

// DATABASE.CFG: how many of each kind, and a line per database with what it holds.
std::string Databases(const Installation& vbbs) {
  namespace d = area_entry;
  auto list = vbbs.Open("DATABASE.CFG");
  std::map<std::string, int> kinds;
  std::string lines;
  std::int64_t databases = 0, messages = 0;
  for (std::int64_t k = 0; auto rec = list->Record(k, d::kSize); ++k, ++databases) {
    const std::string name = Trimmed(*rec, d::kName), kind = Trimmed(*rec, d::kKind);
    ++kinds[kind];
    const std::int64_t items = vbbs.Records("DATABASE\\" + name + ".DAT", item_entry::kSize);
    // The kinds stand in a column: the names are at most eight letters.
    lines += fmt::format("    {}{}{}  {}: {}", name,
                         std::string(name.size() < 9 ? 9 - name.size() : 1, ' '), kind,
                         Trimmed(*rec, d::kTitle), items);
    if (kind == "F") {
      lines +=
          fmt::format(" files listed, {} copied\n", vbbs.FilesIn(Trimmed(*rec, d::kFolder)).size());
    } else {
      lines += " messages\n";
      messages += items;
    }
  }
  std::string of_kinds;
  for (const auto& [kind, n] : kinds) {
    of_kinds += fmt::format("{}{} of kind {}", of_kinds.empty() ? "" : ", ", n, kind);
  }
  return fmt::format("  databases: {} in DATABASE.CFG ({}), {} messages in all\n", databases,
                     of_kinds, messages) +
         lines;
}

// TEXTSECT.CFG: a line per section, with the texts its list names and the files in its folder.
std::string Sections(const Installation& vbbs) {
  namespace t = section_entry;
  auto sections = vbbs.Open("TEXTSECT.CFG");
  std::string text =
      fmt::format("  text sections: {} in TEXTSECT.CFG\n", sections->Records(t::kSize));
  for (std::int64_t k = 0; auto rec = sections->Record(k, t::kSize); ++k) {
    const std::string folder = Trimmed(*rec, t::kFolder);
    text += fmt::format("    {}  {}: {} texts listed, {} copied\n", folder, Trimmed(*rec, t::kName),
                        vbbs.Records(fmt::format("DATA\\TEXT{}.DAT", k + 1), text_entry::kSize),
                        vbbs.FilesIn(folder).size());
  }
  return text;
}

}  // namespace

int Tour(const dos::Machine& machine, std::FILE* out) {
  const Installation vbbs(machine, machine.CurrentDirectory());
  if (auto why = NoInstallation(machine, vbbs.dir())) {
    std::fprintf(stderr, "pelorin: %s\n", why->c_str());
    return exit_code::kUnreadable;
  }
  // Written whole at the end, board texts in the form the output can take.
  const std::string text = fmt::format("A tour of the VBBS installation in {}\n", vbbs.dir()) +
                           fmt::format("  users: {} in DATA\\USERFILE.DAT\n",
                                       vbbs.Records("DATA\\USERFILE.DAT", user_entry::kSize)) +
                           fmt::format("  voting questions: {} in VOTE.CFG\n",
                                       vbbs.Records("VOTE.CFG", question_entry::kSize)) +
                           Databases(vbbs) + Sections(vbbs);
  std::fputs(ShownLines(text, FormFor(::fileno(out))).c_str(), out);
  return 0;
}

}  // namespace pelorin::verify
