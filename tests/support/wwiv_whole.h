// A whole, sound WWIV board for the robustness tests and the fuzz targets: every file the
// conversion reads is there with a little in it, so that damage to any one of them shows.
#pragma once

#include <string>
#include <vector>

#include "support/fixture.h"

namespace pelorin::test {

// Writes the board of WriteBoard's defaults with two users and a question, a local and a network
// sub-board (block storage and a one-file message), a letter, a file area with a listed file and
// an extended description, and a text section with a file.
void WriteWholeBoard(const Board& board);

// Every WWIV file the whole board holds that the conversion reads, relative to the WWIV folder
// with "/" between parts ("DATA/USER.LST").
std::vector<std::string> WholeBoardFiles();

}  // namespace pelorin::test
