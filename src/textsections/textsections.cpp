#include "textsections/textsections.h"

namespace pelorin {

void ConvertTextSections(Session& s) {
  (void)s;
}

}  // namespace pelorin
