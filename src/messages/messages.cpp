/*
 * Both entry points accept the session and leave it unchanged.
 */
#include "messages/messages.h"

namespace pelorin {

void ConvertMessageAreas(Session& s) {
  (void)s;
}
void ConvertEmail(Session& s) {
  (void)s;
}

}  // namespace pelorin
