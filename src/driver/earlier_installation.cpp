/*
 * Dates an earlier conversion from file times on the host, and words what is told about it.
 * FindEarlierInstallation takes the newest time among the marker files, lets the DOSBox
 * configuration's time replace it, and then may walk the folder for anything later.
 * EarlierInstallationFiles looks for the same markers by name only, and its list goes into
 * EarlierInstallationNote. Host errors are not reported: a file whose time cannot be had is passed
 * over.
 */
#include "driver/earlier_installation.h"

#include <ctime>
#include <system_error>

#include "run/paths.h"

namespace fs = std::filesystem;

namespace pelorin {
namespace {

// A file written this little after the conversion's last one is still the conversion's.
constexpr auto kSlack = std::chrono::seconds(2);

std::string LocalTime(fs::file_time_type when) {
  // The file clock may count from another epoch than the system clock, so the time is carried over
  // as its distance from now: a file written 90 minutes ago becomes the system's now less 90
  // minutes.
  const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
      when - fs::file_time_type::clock::now() + std::chrono::system_clock::now());
  const std::time_t t = std::chrono::system_clock::to_time_t(system);
  std::tm local{};
  if (!::localtime_r(&t, &local)) return "at an unknown time";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

// Whether a regular file under `root` was written after `after` (links are not followed).
bool NewerFileIn(const fs::path& root, fs::file_time_type after) {
  std::error_code ec;
  // A folder that cannot be opened, or an error on the way, ends the walk and counts as nothing
  // newer.
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code e;
    // is_regular_file looks through a link at its target, so links need the second test.
    if (!it->is_regular_file(e) || it->is_symlink(e)) continue;
    if (it->path().filename() == kBoardDosboxConfig) continue;
    // With a conversion at 14:03:10, a file of 14:03:12 is still its own and one of 14:03:13 is a
    // change.
    if (it->last_write_time(e) > after + kSlack && !e) return true;
  }
  return false;
}

}  // namespace

std::string EarlierInstallation::Description() const {
  return folder + " holds a VBBS installation (converted " + converted +
         (changed_since ? ", changed since" : "") + ")";
}

std::optional<EarlierInstallation> FindEarlierInstallation(const dos::Machine& machine,
                                                           bool changes) {
  const std::string here = machine.CurrentDirectory();
  std::optional<fs::file_time_type> newest;
  std::error_code ec;
  auto look_at = [&](const char* name) {
    const std::optional<fs::path> host = machine.Find(InFolder(here, name));
    if (!host || !fs::is_regular_file(*host, ec)) return;
    const auto when = fs::last_write_time(*host, ec);
    if (!ec && (!newest || when > *newest)) newest = when;
  };
  for (const char* name : kWrittenByAConversion) look_at(name);
  look_at(kWrittenLast);
  // The configuration alone marks nothing: without a marker file the search ends before it is
  // looked at.
  if (!newest) return std::nullopt;
  const std::optional<fs::path> folder = machine.Find(DriveRoot(here));
  if (!folder) return std::nullopt;
  // The configuration is the last thing a conversion writes.
  const auto config = fs::last_write_time(*folder / kBoardDosboxConfig, ec);
  // This replaces the markers' time even when it is older. With a configuration of 14:03 and a
  // USERFILE.DAT written at 18:20, the conversion is dated 14:03 and the user file counts as a
  // change.
  if (!ec) newest = config;
  EarlierInstallation found;
  found.folder = here;
  found.converted = LocalTime(*newest);
  found.changed_since = changes && NewerFileIn(*folder, *newest);
  return found;
}

std::string EarlierInstallationFiles(const dos::Machine& machine, const std::string& dir) {
  std::string found;
  for (const char* name : kWrittenByAConversion) {
    const std::string path = InFolder(dir, name);
    if (!machine.Find(path) || machine.IsDirectory(path)) continue;
    found += (found.empty() ? "" : ", ") + std::string(name);
  }
  // The tagline alone still marks a conversion (FindEarlierInstallation counts it): name it then,
  // so the note never shows empty brackets.
  const std::string last = InFolder(dir, kWrittenLast);
  if (found.empty() && machine.Find(last) && !machine.IsDirectory(last)) found = kWrittenLast;
  return found;
}

std::string EarlierInstallationNote(const std::string& files, std::string_view writer) {
  return "holds an earlier installation (" + files + "): " + std::string(writer) +
         " writes over it";
}

}  // namespace pelorin
