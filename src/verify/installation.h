// The VBBS installation as the read-back sees it: its files by DOS path, read on the real disk
// (the machine's own disk may be the one the conversion runs again on, which reads nothing of
// what it would write).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dos/machine.h"
#include "verify/vbbs_files.h"

namespace pelorin::verify {

// Why the folder `dir` holds no installation a conversion wrote; nothing when it holds one.
std::optional<std::string> NoInstallation(const dos::Machine& machine, const std::string& dir);

class Installation {
 public:
  // `dir`: the installation's folder, a DOS path on the machine's drives.
  Installation(const dos::Machine& machine, std::string dir)
      : machine_(machine), dir_(std::move(dir)) {}

  const std::string& dir() const { return dir_; }
  // The DOS path of a file or folder of the installation, by its name in it ("DATA\VOTE1.DAT").
  std::string Path(const std::string& name) const;
  std::optional<std::filesystem::path> Host(const std::string& name) const;
  // The file read back; it reads as empty when it is not there.
  std::unique_ptr<ReadBack> Open(const std::string& name) const;
  // How many whole records of `size` bytes the file holds.
  std::int64_t Records(const std::string& name, int size) const {
    return Open(name)->Records(size);
  }
  // The names (upper case) of the files in one of its folders; none when it is not there.
  std::vector<std::string> FilesIn(const std::string& folder) const;

 private:
  const dos::Machine& machine_;
  std::string dir_;
};

}  // namespace pelorin::verify
