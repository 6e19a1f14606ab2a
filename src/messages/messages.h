// Message areas and e-mail.
#pragma once

#include "common/session.h"

namespace pelorin {

void ConvertMessageAreas(Session& s);
void ConvertEmail(Session& s);

}  // namespace pelorin
