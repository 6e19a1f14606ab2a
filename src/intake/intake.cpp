/*
 * Gives three of the intake steps bodies that do nothing.
 */
#include "intake/intake.h"

namespace pelorin {

void PrerequisiteChecks(Session& s) {
  (void)s;
}
void ReadWwivConfig(Session& s) {
  (void)s;
}
void VerifySysop(Session& s) {
  (void)s;
}

}  // namespace pelorin
