// pelorin --tour: what the installation holds, read with the read-back's own tables.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "common/codec.h"
#include "common/cp437.h"
#include "verify/vbbs_files.h"
#include "verify/verify.h"

namespace pelorin::verify {

namespace {

namespace fs = std::filesystem;

std::unique_ptr<ReadBack> OpenIn(dos::Machine& machine, const std::string& path) {
  const auto host = machine.Find(path);
  return host ? std::make_unique<ReadBack>(dos::RealDisk(), *host) : std::make_unique<ReadBack>();
}

std::int64_t Records(dos::Machine& machine, const std::string& path, int size) {
  return static_cast<std::int64_t>(OpenIn(machine, path)->size() / static_cast<unsigned>(size));
}

std::int64_t FilesIn(dos::Machine& machine, const std::string& folder) {
  std::int64_t n = 0;
  const auto host = machine.Find(folder);
  if (!host || !machine.IsDirectory(folder)) return 0;
  dos::RealDisk().List(*host, [&](std::string_view name, dos::HostType type) {
    if (type == dos::HostType::kMissing)
      type = dos::RealDisk().Info(*host / std::string(name)).type;
    n += type == dos::HostType::kFile ? 1 : 0;
  });
  return n;
}

}  // namespace

int Tour(dos::Machine& machine, std::FILE* shown) {
  const std::string dir = machine.CurrentDirectory();
  for (const char* name : {"DATABASE.CFG", "DATA\\USERFILE.DAT"}) {
    if (!machine.Find(dir + "\\" + name)) {
      std::fprintf(stderr, "pelorin: %s is not a VBBS installation: it holds no %s\n", dir.c_str(),
                   name);
      return exit_code::kUnreadable;
    }
  }
  // Written whole at the end, board texts in the form the output can take.
  char* text = nullptr;
  std::size_t length = 0;
  std::FILE* out = ::open_memstream(&text, &length);
  if (!out) return exit_code::kUnreadable;
  std::fprintf(out, "A tour of the VBBS installation in %s\n", dir.c_str());
  std::fprintf(
      out, "  users: %lld in DATA\\USERFILE.DAT\n",
      static_cast<long long>(Records(machine, dir + "\\DATA\\USERFILE.DAT", user_entry::kSize)));
  std::fprintf(out, "  voting questions: %lld in VOTE.CFG\n",
               static_cast<long long>(Records(machine, dir + "\\VOTE.CFG", question_entry::kSize)));

  namespace d = area_entry;
  auto list = OpenIn(machine, dir + "\\DATABASE.CFG");
  std::map<std::string, int> kinds;
  std::vector<std::string> lines;
  std::int64_t messages = 0;
  for (std::int64_t k = 0; auto rec = list->Record(k, d::kSize); ++k) {
    const std::string name = Trimmed(*rec, d::kName), kind = Trimmed(*rec, d::kKind);
    const std::string title = Trimmed(*rec, d::kTitle);
    ++kinds[kind];
    const std::int64_t items =
        Records(machine, dir + "\\DATABASE\\" + name + ".DAT", item_entry::kSize);
    std::string line = "    " + name + std::string(name.size() < 9 ? 9 - name.size() : 1, ' ') +
                       kind + "  " + title + ": " + std::to_string(items);
    if (kind == "F") {
      const std::string folder = Trimmed(*rec, d::kFolder);
      line += " files listed, " + std::to_string(FilesIn(machine, dir + "\\" + folder)) + " copied";
    } else {
      line += " messages";
      messages += items;
    }
    lines.push_back(line);
  }
  std::fprintf(out, "  databases: %zu in DATABASE.CFG (", lines.size());
  const char* sep = "";
  for (const auto& [kind, n] : kinds) {
    std::fprintf(out, "%s%d of kind %s", sep, n, kind.c_str());
    sep = ", ";
  }
  std::fprintf(out, "), %lld messages in all\n", static_cast<long long>(messages));
  for (const auto& line : lines) std::fprintf(out, "%s\n", line.c_str());

  namespace t = section_entry;
  auto sections = OpenIn(machine, dir + "\\TEXTSECT.CFG");
  std::fprintf(out, "  text sections: %lld in TEXTSECT.CFG\n",
               static_cast<long long>(sections->Records(t::kSize)));
  for (std::int64_t k = 0; auto rec = sections->Record(k, t::kSize); ++k) {
    const std::string folder = Trimmed(*rec, t::kFolder);
    const std::int64_t texts =
        Records(machine, dir + "\\DATA\\TEXT" + std::to_string(k + 1) + ".DAT", text_entry::kSize);
    std::fprintf(out, "    %s  %s: %lld texts listed, %lld copied\n", folder.c_str(),
                 Trimmed(*rec, t::kName).c_str(), static_cast<long long>(texts),
                 static_cast<long long>(FilesIn(machine, dir + "\\" + folder)));
  }
  std::fclose(out);
  std::fputs(ShownLines(std::string_view(text, length), FormFor(::fileno(shown))).c_str(), shown);
  std::free(text);  // NOLINT(cppcoreguidelines-no-malloc): open_memstream's buffer
  return 0;
}

}  // namespace pelorin::verify
