// Message areas and e-mail.
#pragma once

#include "run/session.h"

namespace pelorin {

void ConvertMessageAreas(Session& s);
void ConvertEmail(Session& s);

}  // namespace pelorin
