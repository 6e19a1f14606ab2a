#include "common/record.h"
#include "config/config.h"
#include "run/paths.h"
#include "run/record_file.h"

namespace pelorin {
namespace ChainsDat {

inline constexpr int kSize = 166;
inline constexpr Field FileName{0, 81, Enc::kText};
inline constexpr Field Description{81, 81, Enc::kText};
inline constexpr Field Level{162, 1, Enc::kByte};

inline constexpr Field kFields[] = {FileName, Description, Level};
static_assert(FieldsFit(kFields, kSize), "a field of ChainsDat lies outside its record");
static_assert(FieldsApart(kFields), "two fields of ChainsDat share bytes");
}  // namespace ChainsDat

namespace DoorsCfg {

inline constexpr int kSize = 74;
inline constexpr Field Description{0, 32, Enc::kText};
inline constexpr Field Command{32, 32, Enc::kText};
inline constexpr Field Level{64, 2, Enc::kInt16};
inline constexpr Field Blanks66{66, 8, Enc::kText};

inline constexpr Field kFields[] = {Description, Command, Level, Blanks66};
static_assert(FieldsFit(kFields, kSize), "a field of DoorsCfg lies outside its record");
static_assert(FieldsApart(kFields), "two fields of DoorsCfg share bytes");
}  // namespace DoorsCfg

void WriteDoors(Session& s, const Board& board) {
  dos::File doors = s.dos.OpenReplacement(InFolder(board.VbbsDir, "doors.cfg"), true);
  dos::File chains = s.dos.OpenReadOnly(InFolder(board.DataDir, "chains.dat"));

  RecordFile records(s, chains, ChainsDat::kSize);
  while (const std::optional<std::string_view> chain = records.Next()) {
    namespace f = DoorsCfg;
    RecordBuilder r(f::kSize, ' ');
    r.Text(f::Description, GetText(*chain, ChainsDat::Description))
        .Text(f::Command, GetText(*chain, ChainsDat::FileName))
        .Int(f::Level, GetInt(*chain, ChainsDat::Level))
        .Text(f::Blanks66, "");
    doors.Write(r.bytes());
  }
  chains.Close();
  doors.Close();
}

}  // namespace pelorin
