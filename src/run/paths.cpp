#include "run/paths.h"

#include "common/error.h"
#include "dos/machine.h"

namespace pelorin {

std::string StripTrailingBackslash(std::string_view p) {
  if (!p.empty() && p.back() == '\\') p.remove_suffix(1);
  return std::string(p);
}

std::string DriveRoot(std::string_view p) {
  if (p.size() == 2 && HasDrive(p)) return std::string(p) + "\\";
  return std::string(p);
}

std::string FromFolder(std::string_view dir, std::string_view stored) {
  if (stored.empty()) return {};
  if (stored.size() == 2 && HasDrive(stored)) return DriveRoot(stored);
  const bool own_drive = !HasDrive(stored) || UpperChar(stored[0]) == UpperChar(dir[0]);
  if (!own_drive) return std::string(stored);
  const std::string_view rest = HasDrive(stored) ? stored.substr(2) : stored;
  if (rest[0] == '\\' || rest[0] == '/') return DriveOf(dir) + std::string(rest);
  return InFolder(dir, rest);
}

std::string CurrentDirectory(Session& s) {
  return s.dos.CurrentDirectory();
}

std::string EnterPath(Session& s, std::string_view p) {
  if (HasDrive(p)) {
    // Byte for byte, so a lower-case drive letter runs the (harmless) drive change.
    if (DriveOf(CurrentDirectory(s)) != DriveOf(p)) s.dos.ChangeDrive(DriveOf(p));
  }
  return DriveRoot(p);
}

void ChangeTo(Session& s, std::string_view p) {
  s.dos.ChangeDirectory(EnterPath(s, p));
}

Result<void, DosError> TryChangeTo(Session& s, std::string_view p) {
  return s.dos.TryChangeDirectory(EnterPath(s, p));
}

void EnterWwivFolder(Session& s, const BoardPaths& paths, const WwivFolder& folder) {
  if (Result<void, DosError> entered = TryEnterWwivFolder(s, paths, folder); !entered) {
    throw entered.error();
  }
}

Result<void, DosError> TryEnterWwivFolder(Session& s, const BoardPaths& paths,
                                          const WwivFolder& folder) {
  if (!folder.path.empty()) return TryChangeTo(s, folder.path);
  Result<void, DosError> entered = TryChangeTo(s, paths.WwivDir);
  if (entered) entered = TryChangeTo(s, folder.stored);
  return entered;
}

bool FileExists(Session& s, std::string_view name) {
  return s.dos.CanOpenForReading(name);
}

}  // namespace pelorin
