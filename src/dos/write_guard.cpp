// What no write of the run may touch, by what it is rather than by its name: a path to the WWIV
// tree through another drive letter, a link, a bind mount or a hard link is refused all the same.
#include <algorithm>
#include <functional>

#include "common/error.h"
#include "dos/machine.h"

namespace pelorin::dos {
namespace {

// A folder as the run holds it: "C:" is the root of drive C, not its current directory.
std::string Folder(std::string_view dos_path) {
  std::string folder(dos_path);
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';
  return folder;
}

}  // namespace

void Machine::ProtectTree(std::string_view dos_path, std::string name) {
  const std::optional<fs::path> host = Find(Folder(dos_path));
  if (!host) return;
  const FileIdentity identity = disk_.Identity(*host);
  if (!identity.known() || disk_.Info(*host).type != HostType::kFolder) return;
  // A folder read from that is the installation folder itself is the conversion's to write in
  // (the WWIV folder there stops the run before anything is written).
  if (identity == own_tree_) return;
  for (const Protected& tree : trees_) {
    if (tree.identity == identity) return;
  }
  trees_.push_back({identity, std::move(name) + " " + AbsoluteDosPath(Folder(dos_path)), *host});
  tree_files_.reset();
}

void Machine::OwnTree(std::string_view dos_path) {
  if (const std::optional<fs::path> host = Find(Folder(dos_path)))
    own_tree_ = disk_.Identity(*host);
}

void Machine::ProtectFile(const FileIdentity& file, std::string name) {
  if (file.known()) files_.push_back({file, std::move(name), {}});
}

std::optional<std::string> Machine::InProtectedTree(std::string_view dos_path) const {
  const std::optional<fs::path> host = Find(Folder(dos_path));
  if (!host || trees_.empty()) return std::nullopt;
  std::vector<FileIdentity> trees;
  for (const Protected& tree : trees_) trees.push_back(tree.identity);
  const int which = disk_.WithinWhich(*host, trees);
  if (which < 0) return std::nullopt;
  return trees_[static_cast<std::size_t>(which)].name;
}

bool Machine::SameThing(std::string_view a, std::string_view b) const {
  const std::optional<fs::path> first = Find(Folder(a)), second = Find(Folder(b));
  if (!first || !second) return false;
  const FileIdentity identity = disk_.Identity(*first);
  return identity.known() && identity == disk_.Identity(*second);
}

const Machine::Protected* Machine::ProtectedFile(const HostInfo& info, fs::path* other) const {
  if (info.type != HostType::kFile) return nullptr;
  const FileIdentity identity = IdentityOf(info);
  for (const Protected& file : files_) {
    if (file.identity == identity) return &file;
  }
  if (info.links < 2 || trees_.empty()) return nullptr;
  // A second name for a file of a protected folder: which one, from the folders' files.
  if (!tree_files_) {
    tree_files_.emplace();
    std::function<void(const fs::path&, std::size_t, int)> gather =
        [&](const fs::path& folder, std::size_t tree, int depth) {
          if (depth > 64) return;
          disk_.List(folder, [&](std::string_view name, HostType) {
            const fs::path at = folder / name;
            const HostInfo found = disk_.Info(at);
            if (found.link) return;  // links are followed where the run uses them, not here
            if (found.type == HostType::kFolder) {
              gather(at, tree, depth + 1);
            } else if (found.type == HostType::kFile && found.links > 1) {
              tree_files_->emplace(IdentityOf(found), std::pair{tree, at});
            }
          });
        };
    for (std::size_t i = 0; i < trees_.size(); ++i) gather(trees_[i].host, i, 0);
  }
  auto it = tree_files_->find(identity);
  if (it == tree_files_->end()) return nullptr;
  if (other) *other = it->second.second;
  return &trees_[it->second.first];
}

bool Machine::IsProtectedFile(const HostInfo& info) const {
  if (info.type != HostType::kFile) return false;
  return std::any_of(files_.begin(), files_.end(),
                     [&](const Protected& file) { return file.identity == IdentityOf(info); });
}

void Machine::GuardReplace(const fs::path& host, const HostInfo& info,
                           std::string_view operation) const {
  if (Result<void, DosError> allowed = ReplaceAllowed(host, info, operation); !allowed) {
    throw allowed.error();
  }
}

Result<void, DosError> Machine::ReplaceAllowed(const fs::path& host, const HostInfo& info,
                                               std::string_view operation) const {
  fs::path other;
  const Protected* file = ProtectedFile(info, &other);
  if (!file) return {};
  const bool own = file >= files_.data() && file < files_.data() + files_.size();
  return DosError(dos_error::kAccessDenied, std::string(operation), DosPathOf(host),
                  own ? "it is " + file->name + "; nothing was written"
                      : "it is another name (a hard link) for " + DosPathOf(other) + " in " +
                            file->name + " (" + other.string() +
                            "), which the conversion does not change; nothing was written");
}

void Machine::GuardWrite(const fs::path& host, std::string_view operation) const {
  if (Result<void, DosError> allowed = WriteAllowed(host, operation); !allowed) {
    throw allowed.error();
  }
}

Result<void, DosError> Machine::WriteAllowed(const fs::path& host,
                                             std::string_view operation) const {
  if (trees_.empty() && files_.empty()) return {};
  const HostInfo info = disk_.Info(host);
  if (Result<void, DosError> replaced = ReplaceAllowed(host, info, operation); !replaced) {
    return replaced;
  }
  // A link is written through: where it leads counts, not the folder that holds its name.
  return FolderAllowed(info.link ? disk_.Canonical(host) : host, operation, host, nullptr);
}

void Machine::GuardFolder(const fs::path& folder, std::string_view operation,
                          const fs::path& reached, HostFolder* held) const {
  if (Result<void, DosError> allowed = FolderAllowed(folder, operation, reached, held); !allowed) {
    throw allowed.error();
  }
}

Result<void, DosError> Machine::FolderAllowed(const fs::path& folder, std::string_view operation,
                                              const fs::path& reached, HostFolder* held) const {
  if (trees_.empty()) return {};
  std::vector<FileIdentity> trees;
  for (const Protected& tree : trees_) trees.push_back(tree.identity);
  if (own_tree_.known()) trees.push_back(own_tree_);
  const int which = held ? held->WithinWhich(trees) : disk_.WithinWhich(folder, trees);
  if (which < 0 || static_cast<std::size_t>(which) == trees_.size()) return {};
  const Protected& tree = trees_[static_cast<std::size_t>(which)];
  return DosError(dos_error::kAccessDenied, std::string(operation), DosPathOf(reached),
                  "it lies in " + tree.name + " (" + tree.host.string() + "), reached as " +
                      reached.string() +
                      ", which the conversion does not change; nothing was "
                      "written");
}

}  // namespace pelorin::dos
