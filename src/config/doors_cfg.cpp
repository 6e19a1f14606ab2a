/*
 * Turns each record of WWIV's chains.dat into one VBBS doors.cfg record, in the same order,
 * keeping the description, command and level.
 */
#include "formats/vbbs/doors_cfg.h"

#include "common/record.h"
#include "config/config.h"
#include "formats/wwiv/chains_dat.h"
#include "run/paths.h"
#include "run/record_file.h"

namespace pelorin {

void WriteDoors(Session& s, const Board& board) {
  dos::File doors = s.dos.OpenReplacement(InFolder(board.VbbsDir, "doors.cfg"), true);
  dos::File chains = s.dos.OpenReadOnly(InFolder(board.DataDir, "chains.dat"));

  RecordFile records(s, chains, ChainsDat::kSize);
  // With no chain record the loop never runs, and the replaced doors.cfg gets no records.
  while (const std::optional<std::string_view> chain = records.Next()) {
    namespace f = DoorsCfg;
    RecordBuilder r(f::kSize, ' ');
    r.Text(f::Description, GetText(*chain, ChainsDat::Description))
        .Text(f::Command, GetText(*chain, ChainsDat::FileName))
        .Int(f::Level, GetInt(*chain, ChainsDat::Level))
        .Text(f::TrailingSpaces, "");
    doors.Write(r.bytes());
  }
  chains.Close();
  doors.Close();
}

}  // namespace pelorin
