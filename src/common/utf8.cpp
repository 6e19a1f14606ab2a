/*
 * Converts report text through ShownText, asking for UTF-8 without consulting terminal or locale.
 */
#include "common/utf8.h"

#include "common/cp437.h"

namespace pelorin {

std::string ReportText(std::string_view bytes) {
  return ShownText(bytes, TextForm::kUtf8);
}

}  // namespace pelorin
