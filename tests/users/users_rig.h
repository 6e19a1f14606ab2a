// A board and a step session set up as the intake leaves them for the users and voting steps:
// VBBS in C:\VBBS with its DATA folder, WWIV in D:\WWIV, a WWIVnet board.
#pragma once

#include <gtest/gtest.h>

#include "support/fixture.h"
#include "support/wwiv_users.h"

namespace pelorin::test {

class UsersRig : public ::testing::Test {
 protected:
  UsersRig() : rig(board) {
    fs::create_directories(board.vbbs() / "DATA");
    Session& s = rig.session;
    s.g.VbbsDir = "C:\\VBBS";
    s.g.WwivDir = "D:\\WWIV";
    s.g.DataDir = "D:\\WWIV\\DATA";
    s.g.NetworkKind = "N";
    s.g.WwivConfig = UserConfig({});
  }

  Board board;
  StepRig rig;
};

}  // namespace pelorin::test
