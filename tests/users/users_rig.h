// A board and a step session set up as the intake leaves them for the users and voting steps:
// VBBS in C:\VBBS with its DATA folder, WWIV in D:\WWIV, a WWIVnet board.
#pragma once

#include <gtest/gtest.h>

#include "support/fixture.h"
#include "support/wwiv_users.h"

namespace pelorin::test {

// The folders and paths the intake leaves for these steps.
inline void PrepareFolders(const Board& board, pelorin::Board& g) {
  fs::create_directories(board.vbbs() / "DATA");
  g.VbbsDir = "C:\\VBBS";
  g.WwivDir = "D:\\WWIV";
  g.DataDir = "D:\\WWIV\\DATA";
  g.WwivConfig = UserConfig({});  // config.dat as the intake hands it on: all of its bytes
}

class UsersRig : public ::testing::Test {
 protected:
  UsersRig() : rig(board) {
    PrepareFolders(board, rig.g);
    rig.g.network = Network::kWwivnet;
    rig.g.WwivConfig = UserConfig({});
  }

  Board board;
  StepRig rig;
};

}  // namespace pelorin::test
