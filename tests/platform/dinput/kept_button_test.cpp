// A button's changes between polls: each handed out, one a poll, and a flood never delaying the
// state for long.
#include "platform/dinput/kept_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One poll: the events before it ("d" down, "u" up) and the state it must see.
struct Poll {
  std::string events;
  bool down;
};

struct Case {
  const char* name;
  std::vector<Poll> polls;
};

}  // namespace

TEST(KeptButtonTest, EveryChangeReachesOnePoll) {
  const Case cases[] = {
      {"press and release inside one frame", {{"du", true}, {"", false}, {"", false}}},
      {"press and release across two frames", {{"d", true}, {"u", false}}},
      {"a press held", {{"d", true}, {"", true}, {"", true}, {"u", false}}},
      {"release and press again inside one frame", {{"d", true}, {"ud", false}, {"", true}}},
      {"two clicks inside one frame", {{"dudu", true}, {"", false}, {"", true}, {"", false}}},
      {"a repeated down event is no change", {{"dd", true}, {"", true}, {"u", false}}},
      {"a flood ends in the state as it is",
       {{"dudududu", true}, {"", false}, {"", true}, {"", false}, {"", false}}},
  };
  for (const Case& c : cases) {
    KeptButton button;
    for (size_t i = 0; i < c.polls.size(); ++i) {
      for (char e : c.polls[i].events) button.Set(e == 'd');
      EXPECT_EQ(button.Take(), c.polls[i].down) << c.name << ", poll " << i;
    }
  }
}

TEST(KeptButtonTest, ClearForgetsWhatWaits) {
  KeptButton button;
  button.Set(true);
  button.Set(false);
  button.Clear();
  EXPECT_FALSE(button.Take());
  button.Set(true);
  EXPECT_TRUE(button.Take());
}
