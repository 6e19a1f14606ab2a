// Users and voting.
#pragma once

#include "run/session.h"

namespace pelorin {

void ConvertUsers(Session& s);
void ConvertVoting(Session& s);

}  // namespace pelorin
