// The login state's readers: the server values by key, onward from the last one returned, and the
// online test.
#include "core/login_state.h"

#include <gtest/gtest.h>

#include "core/settings.h"

namespace {

TEST(LoginState, ServerValueStartsWithAKeyAndGoesOnWithNull) {
  // The first and third matching pairs have "Token" between them, and the keys differ in letter
  // case, so the order a, b, c shows a scan that folds case and passes over other keys.
  LoginValues = {{"item", "a"}, {"Token", "t"}, {"ITEM", "b"}, {"item", "c"}};
  EXPECT_STREQ(GetServerValue("Item"), "a");
  EXPECT_STREQ(GetServerValue(nullptr), "b");
  EXPECT_STREQ(GetServerValue(nullptr), "c");
  EXPECT_EQ(GetServerValue(nullptr), nullptr);
  EXPECT_EQ(GetServerValue(nullptr), nullptr) << "stays at the end";
  EXPECT_STREQ(GetServerValue("token"), "t") << "a key starts again from the first pair";
  EXPECT_EQ(GetServerValue(nullptr), nullptr);
  EXPECT_EQ(GetServerValue("missing"), nullptr);
  // The search had already reached its end, so a null key finds nothing in the new list either,
  // even though its only pair has the key last asked for. Naming the key again is what restarts
  // the scan.
  LoginValues = {{"missing", "now"}};
  EXPECT_EQ(GetServerValue(nullptr), nullptr) << "goes on after the end of the old values";
  EXPECT_STREQ(GetServerValue("missing"), "now");
  LoginValues.clear();
}

TEST(LoginState, OnlineNeedsTheNetworkSwitchAndALogin) {
  struct Case {
    int32_t connect;
    bool login;
    bool online;
  };
  const Case cases[] = {{1, true, true}, {1, false, false}, {0, true, false}, {0, false, false}};
  for (const Case& c : cases) {
    Settings.ConnectNetwork = c.connect;
    LoginSucceeded = c.login;
    EXPECT_EQ(IsOnline(), c.online) << c.connect << c.login;
  }
  // Both are globals, so they go back to their defaults before another test in the process reads
  // them.
  Settings = MainSettings();
  LoginSucceeded = false;
}

}  // namespace
