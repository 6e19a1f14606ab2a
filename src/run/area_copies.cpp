#include "run/area_copies.h"

#include <fmt/format.h>

#include "common/codec.h"
#include "dos/machine.h"
#include "run/paths.h"

namespace pelorin {

void MakeAreaFolder(Session& s, const std::string& folder) {
  if (!s.dos.IsDirectory(folder)) s.dos.MakeDirectory(folder);
}

bool EnterAreaSource(Session& s, Result<void, DosError> base, std::string_view folder,
                     std::string_view what) {
  Result<void, DosError> entered = std::move(base);
  if (entered) entered = TryChangeTo(s, folder);
  if (entered) return true;
  const DosError& e = entered.error();
  s.Warn(e.path(), fmt::format("cannot be entered as the folder of {} ({}); its files are listed "
                               "but not copied",
                               what, e.reason()));
  return false;
}

bool Copyable(Session& s, const AreaFileKind& kind, const std::string& list, std::int64_t record,
              std::string_view name) {
  if (IsPlainName(name)) return true;
  s.Warn(list, record,
         fmt::format("{} \"{}\" is not a plain file name; it is listed but not copied", kind.name,
                     name));
  return false;
}

std::int64_t CopyAreaFiles(Session& s, const AreaFileKind& kind, const std::string& list,
                           const std::string& folder, std::int64_t count,
                           const std::function<NamedCopies()>& names) {
  std::int64_t failed = 0;
  NamedCopies copies = names();
  const int copied = s.dos.CopyEach(
      [&]() -> std::optional<std::string> {
        std::optional<NamedCopy> next = copies();
        if (!next) return std::nullopt;
        return std::move(next->name);
      },
      folder,
      [&](const dos::CopyFailure& failure) {  // a name of the current folder
        ++failed;
        s.Warn(s.dos.AbsoluteDosPath(failure.name),
               fmt::format("cannot be copied into {} ({})", folder, failure.error.text()));
      });
  s.Count(kind.copied, copied);
  const std::int64_t missing = count - failed - copied;
  s.Count(kind.not_found, missing);
  if (missing > 0 && s.NamesEach()) {
    NamedCopies again = names();
    while (const std::optional<NamedCopy> copy = again()) {
      if (s.dos.CanOpenForReading(copy->name)) continue;
      s.WarnNamed(list, copy->record,
                  fmt::format("{} \"{}\" is not in its folder {}; it is listed but not copied",
                              kind.name, copy->name, s.dos.CurrentDirectory()));
    }
  }
  return copied;
}

}  // namespace pelorin
