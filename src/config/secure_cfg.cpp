#include "formats/vbbs/secure_cfg.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "config/config.h"
#include "formats/wwiv/config_dat.h"
#include "run/paths.h"

namespace pelorin {
namespace {

// The fixed starting values of the VBBS distribution, in the order the record holds them.
constexpr int kLeadingValues[SecureCfg::kLeadingWords] = {255, 20, 20, 255, 255, 255};
constexpr int kTrailingValues[SecureCfg::kTrailingWords] = {255, 0, 0, 0};

Bytes SecureCfgRecord(double ratio) {
  namespace f = SecureCfg;
  RecordBuilder r(f::kSize, ' ');
  for (int n = 1; n <= f::kLeadingWords; ++n) r.Int(f::LeadingWord(n), kLeadingValues[n - 1]);
  r.Single(f::Ratio, ratio).Text(f::SpacesAfterRatio, "");
  for (int n = 1; n <= f::kTrailingWords; ++n) r.Int(f::TrailingWord(n), kTrailingValues[n - 1]);
  return r.bytes();
}

}  // namespace

void WriteSecureCfg(Session& s, const Board& board) {
  // WWIV stores the ratio as a C float; VBBS reads Microsoft Binary Format, so copying the bytes
  // would give it another number.
  double value = GetIeeeSingle(board.WwivConfig, ConfigDat::RequiredRatio);
  if (!std::isfinite(value) || std::fabs(value) >= kSingleLimit) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%g", value);
    s.Warn(s.dos.AbsoluteDosPath(InFolder(board.WwivDir, "config.dat")),
           fmt::format("the required ratio at offset {} ({}) has no form in secure.cfg; it is "
                       "written as 0",
                       ConfigDat::RequiredRatio.offset, shown));
    value = 0;
  }

  dos::File file = s.dos.OpenReplacement(InFolder(board.VbbsDir, "secure.cfg"), true);
  file.Write(SecureCfgRecord(value));
  file.Close();
}

}  // namespace pelorin
