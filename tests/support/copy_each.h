// A list of names copied with the machine's one-at-a-time copy, its failures gathered: for tests
// that name a few files and check the whole result at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dos/machine.h"

namespace pelorin::test {

inline dos::CopyResult CopyEachOf(dos::Machine& m, const std::vector<std::string>& names,
                                  std::string_view folder) {
  dos::CopyResult result;
  std::size_t at = 0;
  result.copied = m.CopyEach(
      [&]() -> std::optional<std::string> {
        if (at == names.size()) return std::nullopt;
        return names[at++];
      },
      folder, [&](dos::CopyFailure failure) { result.failed.push_back(std::move(failure)); });
  return result;
}

}  // namespace pelorin::test
