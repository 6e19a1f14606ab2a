/*
 * Gives the three installation steps bodies that do nothing.
 */
#include "install/install.h"

namespace pelorin {

void ExpandArchives(Session& s) {
  (void)s;
}
void BuildDirectoryTree(Session& s) {
  (void)s;
}
void FinalSetUp(Session& s) {
  (void)s;
}

}  // namespace pelorin
