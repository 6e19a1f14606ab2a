/*
 * Turns names inside the installation's folder into DOS paths, has the machine find the host file
 * behind each, and lists or opens what is found on the real disk.
 */
#include "verify/installation.h"

#include "common/codec.h"
#include "dos/names.h"

namespace pelorin::verify {

std::optional<std::string> NoInstallation(const dos::Machine& machine, const std::string& dir) {
  // The names are tried in this order, and the first one not found is the one the message gives.
  for (const char* name : {"DATABASE.CFG", "DATA\\USERFILE.DAT"}) {
    if (!machine.Find(dos::InFolder(dir, name))) {
      return dir + " is not a VBBS installation: it holds no " + name;
    }
  }
  return std::nullopt;
}

std::string Installation::Path(const std::string& name) const {
  return dos::InFolder(dir_, name);
}

std::optional<std::filesystem::path> Installation::Host(const std::string& name) const {
  return machine_.Find(Path(name));
}

std::unique_ptr<ReadBack> Installation::Open(const std::string& name) const {
  const auto host = Host(name);
  // A ReadBack without a file has size 0, so callers get no records and need no separate test for
  // a missing file.
  return host ? std::make_unique<ReadBack>(dos::RealDisk(), *host) : std::make_unique<ReadBack>();
}

std::vector<std::string> Installation::FilesIn(const std::string& folder) const {
  std::vector<std::string> names;
  const auto host = Host(folder);
  if (!host) return names;
  dos::RealDisk().List(*host, [&](std::string_view name, dos::HostType type) {
    // The disk leaves the type unsaid when it cannot tell it cheaply.
    if (type == dos::HostType::kMissing)
      type = dos::RealDisk().Info(*host / std::string(name)).type;
    if (type == dos::HostType::kFile) names.push_back(UpperCase(name));
  });
  return names;
}

}  // namespace pelorin::verify
