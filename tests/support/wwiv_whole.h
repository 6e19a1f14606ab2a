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

// A board laid out as WWIV 4.30's new-install writes it, before anybody has used it: config.dat of
// 6228 bytes with 1024-byte user records and no network node; USER.LST with record 0 and a
// record 1 WWIV marks deleted (bit 0 of `inact`, name empty); SUBS.DAT with "General" (GENERAL);
// DIRS.DAT with "Sysop" (SYSOP, DLOADS\SYSOP\) and "Miscellaneous" (MISC, DLOADS\MISC\), their
// folders made and empty; no .SUB, .DIR, GFILE.DAT, EMAIL.DAT or VOTING.DAT. The answers are
// "D:\WWIV" and the password "SYSOP".
void WriteNewInstallBoard(const Board& board);

// Every WWIV file the whole board holds that the conversion reads, relative to the WWIV folder
// with "/" between parts ("DATA/USER.LST").
std::vector<std::string> WholeBoardFiles();

}  // namespace pelorin::test
