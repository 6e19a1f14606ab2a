// DOS path meaning: names, wildcards, and a path's drive and components against the current
// directories.
#include <string>
#include <vector>

#include "dos/machine.h"
#include "dos/names.h"

namespace pelorin::dos {
namespace {

// One part of an 8.3 pattern against one part of a name: "*" takes the rest, "?" one character
// (or none at the end).
bool MatchPart(std::string_view pattern, std::string_view name) {
  std::size_t i = 0;
  for (; i < pattern.size(); ++i) {
    char p = pattern[i];
    if (p == '*') return true;
    if (i >= name.size()) {
      if (p == '?') continue;
      return false;
    }
    if (p != '?' && UpperChar(p) != UpperChar(name[i])) return false;
  }
  // Name characters left over mean no match: AB against ABC stops at index 2 of 3.
  return i >= name.size();
}

// Splits at the last dot, so A.B.C gives A.B and C. A name whose only dot comes first is all name
// and no extension.
std::pair<std::string_view, std::string_view> SplitName(std::string_view name) {
  auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// "D:\PART\PART" in upper case, as DOS shows a path ("D:" for the drive's root).
std::string ShownPath(char drive, const std::vector<std::string>& parts) {
  std::string out(1, drive);
  out += ':';
  for (const std::string& part : parts) out += "\\" + UpperCase(part);
  return out;
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperChar(a[i]) != UpperChar(b[i])) return false;
  }
  return true;
}

// Drops trailing dots, so README. becomes README. A part made only of dots is returned whole,
// which keeps . and .. intact.
std::string_view DosName(std::string_view part) {
  const std::size_t last = part.find_last_not_of('.');
  return last == std::string_view::npos ? part : part.substr(0, last + 1);
}

std::string ComparedName(std::string_view name) {
  return UpperCase(DosName(name));
}

// The two catch-all patterns are handled first, so *.* also takes names with no extension.
// Otherwise both parts must match: README does not match README.TXT, because its empty extension
// pattern leaves TXT over.
bool MatchesPattern(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*" || pattern == "*") return !name.empty();
  auto [pname, pext] = SplitName(pattern);
  if (pattern.find('.') == std::string_view::npos) pext = {};
  auto [nname, next] = SplitName(name);
  return MatchPart(pname, nname) && MatchPart(pext, next);
}

std::pair<std::string, std::string> SplitDosPath(std::string_view path) {
  auto at = path.find_last_of("\\/");
  if (at == std::string_view::npos) {
    if (HasDrive(path)) {
      return {DriveOf(path), std::string(path.substr(2))};
    }
    return {".", std::string(path)};
  }
  std::string dir(path.substr(0, at + 1));
  // The separator is dropped except at a root: C:\VBBS\X gives C:\VBBS, but C:\X keeps C:\, since
  // C: alone would mean that drive's current directory.
  if (dir.size() > 1 && !(dir.size() == 3 && dir[1] == ':')) dir.pop_back();
  return {dir, std::string(path.substr(at + 1))};
}

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':';
}

std::string DriveOf(std::string_view path) {
  return HasDrive(path) ? std::string(path.substr(0, 2)) : std::string();
}

std::string InFolder(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path + std::string(name);
}

// Resolves a path to a drive and a list of parts. With C: currently in VBBS, ..\WWIV\DATA starts
// from VBBS, drops it, and ends as WWIV, DATA.
Machine::Parsed Machine::Parse(std::string_view path) const {
  Parsed parsed{current_drive_, {}};
  if (HasDrive(path)) {
    parsed.drive = UpperChar(path[0]);
    path.remove_prefix(2);
  }
  bool absolute = !path.empty() && (path[0] == '\\' || path[0] == '/');
  if (!absolute) {
    auto it = cwd_.find(parsed.drive);
    // A drive with no recorded directory leaves the list empty, so a relative path there starts
    // from the root.
    if (it != cwd_.end()) parsed.parts = it->second;
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view part = path.substr(start, end - start);
    // DOS refuses an empty name between two separators, as in "WWIV\\config.dat".
    bool first = start == 0, last = end == path.size();
    // Empty first and last parts are allowed because a leading or trailing separator produces
    // them, as in \WWIV\.
    if (part.empty() && !first && !last) parsed.valid = false;
    if (part == "..") {
      // At the root there is nothing to drop, so .. stays there.
      if (!parsed.parts.empty()) parsed.parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parsed.parts.emplace_back(DosName(part));
    }
    start = end + 1;
  }
  return parsed;
}

std::string Machine::AbsoluteDosPath(std::string_view path) const {
  const Parsed p = Parse(path);
  return ShownPath(p.drive, p.parts);
}

std::string Machine::CurrentDirectory() const {
  // The current drive must have an entry here, as at() throws when the key is absent.
  return ShownPath(current_drive_, cwd_.at(current_drive_));
}

Result<std::string, DosError> Machine::FolderToEnter(std::string_view path) const {
  Result<Parsed, DosError> entered = FolderEntered(path);
  if (!entered) return entered.error();
  return ShownPath(entered->drive, entered->parts);
}

}  // namespace pelorin::dos
