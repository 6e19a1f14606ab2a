/*
 * Gives six of the functions config.h declares empty bodies that ignore the session and write
 * nothing.
 */
#include "config/config.h"

namespace pelorin {

void WriteMainCfg(Session& s) {
  (void)s;
}
void WriteChannelsCfg(Session& s) {
  (void)s;
}
void WriteSecureCfg(Session& s) {
  (void)s;
}
void WriteNetworkHostFiles(Session& s) {
  (void)s;
}
void WriteControlPanel(Session& s) {
  (void)s;
}
void WriteDoors(Session& s) {
  (void)s;
}

}  // namespace pelorin
