// A board and a step session set up as the intake leaves them for the users and voting steps:
// VBBS in C:\VBBS with its DATA folder, WWIV in D:\WWIV, a WWIVnet board.
#pragma once

#include <gtest/gtest.h>

#include "support/fixture.h"
#include "support/wwiv_users.h"

namespace pelorin::test {

// The folders and paths the intake leaves for these steps.
inline void PrepareFolders(const Board& board, Session& s) {
  fs::create_directories(board.vbbs() / "DATA");
  s.g.VbbsDir = "C:\\VBBS";
  s.g.WwivDir = "D:\\WWIV";
  s.g.DataDir = "D:\\WWIV\\DATA";
}

class UsersRig : public ::testing::Test {
 protected:
  UsersRig() : rig(board) {
    Session& s = rig.session;
    PrepareFolders(board, s);
    s.g.network = Network::kWwivnet;
    s.g.WwivConfig = UserConfig({});
  }

  Board board;
  StepRig rig;
};

}  // namespace pelorin::test
