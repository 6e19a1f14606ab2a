#include "users/users.h"

namespace pelorin {

void ConvertUsers(Session& s) {
  (void)s;
}
void ConvertVoting(Session& s) {
  (void)s;
}

}  // namespace pelorin
