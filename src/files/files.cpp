#include "files/files.h"

namespace pelorin {

void ConvertFileAreas(Session& s) {
  (void)s;
}

}  // namespace pelorin
