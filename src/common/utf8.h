// Board text (bytes of the DOS code page) for files read by today's tools.
#pragma once

#include <string>
#include <string_view>

namespace pelorin {

// The text in UTF-8, code page 437 taken for the bytes from 128 up; control bytes (below 32, and
// 127) become "\xNN", so that a tab or a line end of a WWIV name cannot break a line of a report.
std::string ReportText(std::string_view bytes);

}  // namespace pelorin
