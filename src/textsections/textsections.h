// Text sections.
#pragma once

#include "common/session.h"

namespace pelorin {

void ConvertTextSections(Session& s);

}  // namespace pelorin
