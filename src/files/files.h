// File areas.
#pragma once

#include "run/session.h"

namespace pelorin {

// Every area of WWIV's dirs.dat: its folder in the VBBS directory, its "F" record appended to
// database.cfg (left open by the message areas, or opened and appended to when run alone, then
// closed), its .DAT entries and .BIN texts in DATABASE, and its files copied. Returns with
// VbbsDir current.
void ConvertFileAreas(Session& s);

}  // namespace pelorin
