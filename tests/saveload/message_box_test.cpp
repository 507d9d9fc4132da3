// The message box: its rows and default cursor, its shortcut keys and Space with their edges, what
// a cancel answers per button set, its sounds, and the platform box answered a frame later.
#include "saveload/message_box.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/text/sjis_text.h"
#include "platform/win32/message_box.h"
#include "tests/saveload/menu_layer_fixture.h"

namespace {

constexpr uint8_t kKeyA = 0x1E, kKeyY = 0x15, kSpace = 0x39;

class MessageBoxTest : public menu_layer_test::MenuLayerFixture {
 protected:
  std::shared_ptr<messagebox_t> Ask(uint32_t type, const char* text = "Question?") {
    auto box = std::make_shared<messagebox_t>(true, text, nullptr, type,
                                              [this](int32_t result) { answer = result; });
    open_menus().push_back(box);
    return box;
  }
  int32_t CursorValue(messagebox_t& box) {
    return box.menu->RowAt(static_cast<size_t>(box.menu->GetCursor().row)).value;
  }
  std::optional<int32_t> answer;
};

TEST_F(MessageBoxTest, TheCursorStartsOnTheDefaultButtonOrTheLast) {
  struct Case {
    uint32_t type;
    int32_t expected;
  };
  for (const Case c :
       {Case{MB_YESNO, IDNO}, Case{MB_YESNO | MB_DEFBUTTON2, IDNO},
        Case{MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO}, Case{MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        Case{MB_OKCANCEL | MB_DEFBUTTON3, IDCANCEL}}) {
    auto box = Ask(c.type);
    EXPECT_EQ(CursorValue(*box), c.expected) << std::hex << c.type;
    box->close(false);
  }
}

TEST_F(MessageBoxTest, TextLinesBecomeRowsCutOnAWholeCharacter) {
  std::string longLine(1022, 'x');
  longLine += SjisText("あ");  // its second byte would be byte 1024
  auto box = Ask(MB_OK, ("first\r\n\r\nsecond\n" + longLine).c_str());
  ASSERT_EQ(box->menu->GetRowCount(), 3u)
      << "empty lines are dropped; a text-only box has no button";
  EXPECT_EQ(box->menu->RowAt(0).text, "first");
  EXPECT_EQ(box->menu->RowAt(2).text, std::string(1022, 'x'));
  EXPECT_TRUE(box->ok_only);
}

TEST_F(MessageBoxTest, ShortcutsAnswerOnlyForButtonsOfTheBox) {
  auto box = Ask(MB_YESNO);
  Frame(kKeyA, true);
  EXPECT_FALSE(answer) << "no abort button";
  Frame(kKeyA, false);
  Frame(kKeyY, true);
  EXPECT_EQ(answer, IDYES);
  EXPECT_TRUE(open_menus().empty());
}

TEST_F(MessageBoxTest, AKeyHeldWhenTheBoxOpensDoesNotCount) {
  TheDIApplication->keys[kKeyY] = 0x80;
  auto box = Ask(MB_YESNO);
  Frame(kKeyY, true);
  EXPECT_FALSE(answer);
  Frame(kKeyY, false);
  Frame(kKeyY, true);
  EXPECT_EQ(answer, IDYES);
}

TEST_F(MessageBoxTest, SpaceAnswersOnReleaseOverTheRowItWentDownOn) {
  TheDIApplication->keys[kSpace] = 0x80;
  auto box = Ask(MB_YESNO);
  Frame(kSpace, true);
  Frame(kSpace, false);
  EXPECT_FALSE(answer) << "held while the box opened";

  Frame(kSpace, true);
  box->menu->SetCursorRow(box->menu->GetCursor().row - 1);
  Frame(kSpace, false);
  EXPECT_FALSE(answer) << "the cursor moved in between";

  Frame(kSpace, true);
  Frame(kSpace, false);
  EXPECT_EQ(answer, IDYES);
}

TEST_F(MessageBoxTest, ACancelAnswersAsItsSetSays) {
  struct Case {
    uint32_t type;
    std::optional<int32_t> expected;
  };
  for (const Case c :
       {Case{MB_YESNO, IDNO}, Case{MB_OKCANCEL, IDCANCEL}, Case{MB_YESNOCANCEL, IDCANCEL},
        Case{MB_OK, IDOK}, Case{2 /* abort, retry, ignore */, std::nullopt}}) {
    answer.reset();
    auto box = Ask(c.type);
    box->on_select(*box->menu, false, nullptr);
    EXPECT_EQ(answer, c.expected) << c.type;
    box->close(false);
  }
}

TEST_F(MessageBoxTest, NoAndCancelSoundUnlessTheBoxIsSilent) {
  auto box = Ask(MB_YESNO);
  box->finish(IDNO);
  EXPECT_EQ(sounds, std::vector<std::string>{"se002"});
  sounds.clear();
  box = Ask(MB_YESNO | MB_SILENT);
  box->finish(IDNO);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(answer, IDNO);
}

TEST_F(MessageBoxTest, WhileQuittingThePlatformBoxAnswersInALaterFrame) {
  QuitFlag = 1;
  auto box = Ask(MB_YESNO);
  EXPECT_TRUE(box->shown_by_system);
  EXPECT_FALSE(answer) << "not before the queue is read";
  EXPECT_TRUE(box->menu->RowsEmpty());
  bool delivered = false;
  for (const MSG& msg : DrainQueue()) {
    if (msg.message != kMenuSystemBoxAnswered) continue;
    delivered = true;
    EXPECT_EQ(FindProcess("SystemMenu")->WndProc(MainWindow, msg.message, 0, 0), 0);
  }
  EXPECT_TRUE(delivered);
  EXPECT_EQ(answer, DefaultMessageBoxAnswer(MB_YESNO));
  EXPECT_TRUE(open_menus().empty());
}

}  // namespace
