// The first-start network question: asked only when "ConnectNetwork" is missing, its answer written
// with "AutoUpdate" following it, and without a display a run that goes offline and writes nothing.
#include "shell/crash_notice/crash_notice.h"

#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "core/settings_store.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/message_box.h"

namespace {

constexpr int kMissing = -1;

int32_t Stored(const char* name) {
  int32_t value = kMissing;
  return RegReadValue("main", name, &value, sizeof(value)) ? value : kMissing;
}

void Store(const char* name, int32_t value) {
  if (value == kMissing) {
    RegDeleteMainValue(name);
  } else {
    RegWriteDword("main", name, static_cast<uint32_t>(value));
  }
}

TEST(NetworkQuestionTest, AskedOnFirstStartOnlyAndRememberedWhenAnswered) {
  struct Case {
    const char* name;
    int32_t connect, autoUpdate;  // stored before the start (kMissing: absent)
    int answer;                   // what the player answers (0: nobody is there)
    bool asked;
    int32_t connectAfter, autoUpdateAfter;              // in the settings
    int32_t storedConnectAfter, storedAutoUpdateAfter;  // in the store
  };
  const Case cases[] = {
      {"first start, yes", kMissing, kMissing, IDYES, true, 1, 1, 1, 1},
      {"first start, no", kMissing, kMissing, IDNO, true, 0, 0, 0, 0},
      {"first start, no display", kMissing, kMissing, 0, true, 0, 0, kMissing, kMissing},
      {"no display, update stored", kMissing, 1, 0, true, 0, 1, kMissing, 1},
      {"answered before", 0, kMissing, IDYES, false, 0, 0, 0, 0},
      {"both stored", 1, 0, IDNO, false, 1, 0, 1, 0},
  };
  ForceHeadlessDialogs(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store("ConnectNetwork", c.connect);
    Store("AutoUpdate", c.autoUpdate);
    Settings.ConnectNetwork = 7;
    Settings.AutoUpdate = 7;
    bool asked = false;
    SetMessageBoxHook([&](const char* text, const char* caption, UINT type) {
      asked = true;
      EXPECT_STREQ(caption, "\x8A\x6D\x94\x46");  // "確認"
      EXPECT_EQ(type, MB_YESNO | MB_ICONINFORMATION);
      EXPECT_NE(std::string(text).find("\r\n"), std::string::npos);
      return c.answer;
    });
    ReadNetworkSettings();
    SetMessageBoxHook(nullptr);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(Settings.ConnectNetwork, c.connectAfter);
    EXPECT_EQ(Settings.AutoUpdate, c.autoUpdateAfter);
    EXPECT_EQ(Stored("ConnectNetwork"), c.storedConnectAfter);
    EXPECT_EQ(Stored("AutoUpdate"), c.storedAutoUpdateAfter);
  }
}

}  // namespace
