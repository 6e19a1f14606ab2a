// File areas.
#pragma once

#include "common/session.h"

namespace pelorin {

void ConvertFileAreas(Session& s);

}  // namespace pelorin
