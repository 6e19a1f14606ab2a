#include "formats/vbbs/secure_cfg.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "config/config.h"
#include "formats/wwiv/config_dat.h"
#include "run/paths.h"

namespace pelorin {
namespace {

Bytes SecureCfgRecord(double ratio) {
  namespace f = SecureCfg;
  RecordBuilder r(f::kSize, ' ');
  r.Int(f::Word0, 255)
      .Int(f::Word2, 20)
      .Int(f::Word4, 20)
      .Int(f::Word6, 255)
      .Int(f::Word8, 255)
      .Int(f::Word10, 255)
      .Single(f::Ratio, ratio)
      .Text(f::Blanks16, "")
      .Int(f::Word48, 255)
      .Int(f::Word50, 0)
      .Int(f::Word52, 0)
      .Int(f::Word54, 0);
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
           "the required ratio at offset 988 (" + std::string(shown) +
               ") has no form in secure.cfg; it is written as 0");
    value = 0;
  }

  dos::File file = s.dos.OpenReplacement(InFolder(board.VbbsDir, "secure.cfg"), true);
  file.Write(SecureCfgRecord(value));
  file.Close();
}

}  // namespace pelorin
