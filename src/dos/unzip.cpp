// The archiver: "pkunzip ARCHIVE [MEMBER]" on libzip, into the current directory, folders dropped.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "common/error.h"
#include "dos/machine.h"

extern char** environ;

namespace pelorin::dos {
namespace {

std::string BaseName(std::string_view name) {
  auto at = name.find_last_of("/\\:");
  if (at != std::string_view::npos) name.remove_prefix(at + 1);
  std::string out(name);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

const char* MethodName(int method) {
  switch (method) {
    case 1:
      return "shrink";
    case 2:
    case 3:
    case 4:
    case 5:
      return "reduce";
    case 6:
      return "implode";
    default:
      return "an unsupported method";
  }
}

std::optional<std::string> FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string_view rest(path);
  while (!rest.empty()) {
    auto colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    if (dir.empty()) continue;
    std::string candidate = dir + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

// Info-ZIP's unzip decodes the old PKZIP methods: run it directly (no shell), member to a file.
bool ExtractWithInfoZip(const fs::path& archive, const std::string& member, const fs::path& to,
                        std::string& why) {
  auto unzip = FindOnPath("unzip");
  if (!unzip) {
    why = "Info-ZIP unzip is not installed";
    return false;
  }
  int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd, 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // -p: to standard output; -C: match the name given without regard to case; the name is data.
  std::string a0 = *unzip, a1 = "-p", a2 = "-C", a3 = archive.string(), a4 = member;
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, unzip->c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fd);
  if (rc != 0) {
    why = std::strerror(rc);
    return false;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = "unzip could not extract it";
    return false;
  }
  return true;
}

}  // namespace

void Machine::Unzip(std::string_view archive, std::string_view member) {
  if (dry_run_) return;
  std::string name(archive);
  if (name.find('.') == std::string::npos) name += ".zip";
  std::string shown = AbsoluteDosPath(name);
  auto host = Find(name);
  if (!host || !CanOpenForReading(name)) {
    Warn(shown, "the archive is not there; nothing is extracted from it");
    return;
  }
  int err = 0;
  zip_t* zip = zip_open(host->c_str(), ZIP_RDONLY, &err);
  if (!zip) {
    zip_error_t error;
    zip_error_init_with_code(&error, err);
    Warn(shown, std::string("cannot be read as a zip archive (") + zip_error_strerror(&error) +
                    "); nothing is extracted from it");
    zip_error_fini(&error);
    return;
  }
  fs::path here = *Find(CurrentDirectory());
  // A disk that refuses one member usually refuses them all: name a few, count the rest.
  int failures = 0;
  auto MemberFailed = [&](const std::string& base, const std::string& why) {
    if (++failures <= 3) Warn(shown, "cannot extract " + base + ": " + why);
  };
  bool matched = member.empty();
  zip_int64_t count = zip_get_num_entries(zip, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(zip, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
    std::string entry = st.name;
    if (!entry.empty() && (entry.back() == '/' || entry.back() == '\\')) continue;  // a folder
    std::string base = BaseName(entry);
    if (base.empty() || base == "." || base == "..") continue;
    if (!member.empty() && !SameIgnoringCase(base, BaseName(member))) continue;
    matched = true;
    auto existing = Find(base);
    fs::path to = existing ? *existing : here / base;
    std::error_code ec;
    if (fs::is_directory(to, ec)) {
      MemberFailed(base, "a folder of that name is in the way");
      continue;
    }
    if ((st.valid & ZIP_STAT_COMP_METHOD) && !zip_compression_method_supported(st.comp_method, 0)) {
      std::string why;
      if (!ExtractWithInfoZip(*host, entry, to, why)) {
        Warn(shown, "cannot extract " + base + ": it is packed with " + MethodName(st.comp_method) +
                        " and " + why);
      }
      continue;
    }
    zip_file_t* in = zip_fopen_index(zip, i, 0);
    if (!in) {
      MemberFailed(base, zip_strerror(zip));
      continue;
    }
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (!out) {
      MemberFailed(base, std::strerror(errno));
      zip_fclose(in);
      continue;
    }
    std::string buffer(1 << 16, '\0');
    bool ok = true;
    for (;;) {
      zip_int64_t got = zip_fread(in, buffer.data(), buffer.size());
      if (got < 0) {
        MemberFailed(base, zip_file_strerror(in));
        ok = false;
        break;
      }
      if (got == 0) break;
      if (std::fwrite(buffer.data(), 1, static_cast<std::size_t>(got), out) !=
          static_cast<std::size_t>(got)) {
        MemberFailed(base, std::strerror(errno));
        ok = false;
        break;
      }
    }
    if (std::fclose(out) != 0 && ok) {
      MemberFailed(base, std::strerror(errno));
      ok = false;
    }
    // A member cut short (a full disk) would look whole: better none.
    if (!ok) {
      std::error_code ec;
      fs::remove(to, ec);
    }
    zip_fclose(in);
  }
  zip_close(zip);
  if (failures > 3) {
    Warn(shown, std::to_string(failures - 3) + " more members could not be extracted");
  }
  if (!matched) Warn(shown, "cannot extract " + std::string(member) + ": it is not in the archive");
}

// The --dos-runner CMD contract: CMD PROGRAM ARGS... in the matching host folder, no shell, in a
// process group of its own so that a program past its time can be ended with all it started.
DosProgramRunner MakeCommandRunner(std::string command, int limit_seconds,
                                   std::function<void(const std::string&)> warn) {
  return [command, limit_seconds, warn](const DosProgramCall& call) -> std::optional<std::string> {
    std::vector<std::string> words{command, call.program};
    words.insert(words.end(), call.args.begin(), call.args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);  // "> nul"
    posix_spawn_file_actions_addchdir_np(&actions, call.host_directory.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, command.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    std::string shown = call.program;
    for (const auto& a : call.args) shown += " " + a;
    if (rc != 0) {
      return "could not start " + command + " (" + std::strerror(rc) + "): run \"" + shown +
             "\" under DOS in " + call.dos_directory;
    }
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(limit_seconds);
    int status = 0;
    for (;;) {
      pid_t done = ::waitpid(pid, &status, WNOHANG);
      if (done == pid || (done < 0 && errno != EINTR)) break;
      if (std::chrono::steady_clock::now() >= until) {
        ::kill(-pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (warn) {
          warn("\"" + shown + "\" did not end within " + std::to_string(limit_seconds) +
               " s under " + command + " and was stopped");
        }
        return "\"" + shown + "\" did not finish: run it under DOS in " + call.dos_directory;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;  // the program's exit status is not read
  };
}

}  // namespace pelorin::dos
