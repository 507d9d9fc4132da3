// Message boxes without a display answer their default button; the hook answers in place of a user.
#include "platform/win32/message_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/dialog_hooks.h"

namespace {

TEST(MessageBoxTest, DefaultAnswerFollowsButtonsAndDefaultFlag) {
  struct Case {
    UINT type;
    int answer;
  };
  // The button group and the default flag pick the answer together: MB_YESNO with MB_DEFBUTTON2
  // gives its second button, IDNO, while MB_OK has no second button and falls back to IDOK. The
  // icon bits travel in the same value and must not change the result.
  const Case cases[] = {
      {MB_OK | MB_ICONERROR, IDOK},
      {MB_OK | MB_DEFBUTTON2, IDOK},  // a second button that is not there
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_YESNO | MB_ICONINFORMATION, IDYES},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
  };
  for (const Case& c : cases) EXPECT_EQ(DefaultMessageBoxAnswer(c.type), c.answer) << c.type;
}

TEST(MessageBoxTest, HeadlessBoxIsLoggedAndHookAnswers) {
  ForceHeadlessDialogs(true);
  std::vector<std::string> log;
  SetDialogLogHook([&](const char* line) { log.push_back(line); });

  EXPECT_EQ(MessageBoxA(nullptr, "Connect?", "Question", MB_YESNO | MB_DEFBUTTON2), IDNO);
  // An answer of 0 from the hook means "not mine", and the box then takes its default button, as
  // "Other" does below.
  SetMessageBoxHook([](const char* text, const char*, UINT) {
    return std::string(text) == "Connect?" ? IDYES : 0;
  });
  EXPECT_EQ(MessageBoxA(nullptr, "Connect?", "Question", MB_YESNO | MB_DEFBUTTON2), IDYES);
  EXPECT_EQ(MessageBoxA(nullptr, "Other", nullptr, MB_OK), IDOK) << "the hook passes it on";
  // The log hook holds a reference to the local log, so both hooks are cleared before an assertion
  // can leave the test early.
  SetMessageBoxHook(nullptr);
  SetDialogLogHook(nullptr);

  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "MessageBox [Question] Connect? -> 7");
  EXPECT_EQ(log[1], "MessageBox [Question] Connect? -> 6");
  EXPECT_EQ(log[2], "MessageBox [\x83\x47\x83\x89\x81\x5B] Other -> 1");
}

}  // namespace
