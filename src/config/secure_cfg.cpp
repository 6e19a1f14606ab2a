#include <cmath>
#include <cstdio>
#include <string>

#include "config/config.h"
#include "formats/wwiv/config_dat.h"
#include "run/paths.h"

namespace pelorin {
namespace SecureCfg {

inline constexpr int kSize = 56;
inline constexpr Field Word0{0, 2, Enc::kInt16};
inline constexpr Field Word2{2, 2, Enc::kInt16};
inline constexpr Field Word4{4, 2, Enc::kInt16};
inline constexpr Field Word6{6, 2, Enc::kInt16};
inline constexpr Field Word8{8, 2, Enc::kInt16};
inline constexpr Field Word10{10, 2, Enc::kInt16};
inline constexpr Field Ratio{12, 4, Enc::kSingle};  // Microsoft Binary Format
inline constexpr Field Blanks16{16, 32, Enc::kText};
inline constexpr Field Word48{48, 2, Enc::kInt16};
inline constexpr Field Word50{50, 2, Enc::kInt16};
inline constexpr Field Word52{52, 2, Enc::kInt16};
inline constexpr Field Word54{54, 2, Enc::kInt16};

inline constexpr Field kFields[] = {Word0, Word2,    Word4,  Word6,  Word8,  Word10,
                                    Ratio, Blanks16, Word48, Word50, Word52, Word54};
static_assert(FieldsFit(kFields, kSize), "a field of SecureCfg lies outside its record");
static_assert(FieldsApart(kFields), "two fields of SecureCfg share bytes");
}  // namespace SecureCfg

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
