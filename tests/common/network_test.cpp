// What each network is called and coded as, against the texts and numbers VBBS and WWIV use.
#include "common/network.h"

#include <gtest/gtest.h>

#include <string>

namespace pelorin {
namespace {

// The facts are checked from both sides: the struct FactsOf gives, and the shortcuts NetworkName
// and NetworkLetter that must agree with it.
TEST(Network, EachNetworkIsNamedAndCodedAsVbbsKnowsIt) {
  struct Case {
    Network network;
    const char* letter;
    const char* name;
    int message_code;
    const char* database_prefix;
    const char* batch_prefix;
    const char* connector_switch;
    int node_sign;
    int node_offset;
  };
  const Case cases[] = {
      {Network::kWwivnet, "N", "WWIVnet", 2, "NET", "wwiv", "", 1, 10000},
      {Network::kWwivlink, "L", "WWIVlink", 4, "LNK", "link", " /LINK", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const NetworkFacts* facts = FactsOf(c.network);
    // Stops this case on a null, since the lines below read through the pointer.
    ASSERT_NE(facts, nullptr);
    EXPECT_EQ(facts->letter, c.letter);
    EXPECT_EQ(facts->name, c.name);
    EXPECT_EQ(facts->message_code, c.message_code);
    EXPECT_EQ(facts->database_prefix, c.database_prefix);
    EXPECT_EQ(facts->batch_prefix, c.batch_prefix);
    EXPECT_EQ(facts->connector_switch, c.connector_switch);
    EXPECT_EQ(facts->node_sign, c.node_sign);
    EXPECT_EQ(facts->node_offset, c.node_offset);
    EXPECT_EQ(NetworkName(c.network), c.name);
    EXPECT_EQ(NetworkLetter(c.network), c.letter);
    // Closes the circle: the letter in the facts has to lead back to the network it came from.
    EXPECT_EQ(NetworkNamedBy(c.letter), c.network);
  }
}

TEST(Network, NoNetworkHasNoFactsAndAnyOtherAnswerNamesNone) {
  EXPECT_EQ(FactsOf(Network::kNone), nullptr);
  EXPECT_EQ(NetworkName(Network::kNone), "");
  EXPECT_EQ(NetworkLetter(Network::kNone), "");
  // An answer counts only when it is exactly the capital letter: "NL" is not taken for its first
  // letter, " N" is not trimmed, and neither small letters nor the full name will do.
  for (const char* answer : {"", "n", "l", "NL", "WWIVnet", " N"}) {
    EXPECT_EQ(NetworkNamedBy(answer), Network::kNone) << '"' << answer << '"';
  }
}

}  // namespace
}  // namespace pelorin
