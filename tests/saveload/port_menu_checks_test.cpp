// The import and export checks when the earlier game is not installed: each refuses with the
// message naming its own minimum version, and the export source menu, which a script opens without
// asking, refuses to go on to a destination with that message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/sjis_text.h"
#include "saveload/export_menus.h"
#include "saveload/menu_operations.h"
#include "saveload/message_box.h"
#include "saveload/port_menu_checks.h"
#include "saveload/save_file.h"
#include "tests/saveload/slot_screen_fixture.h"

namespace {

const char* MissingMessage(const char* version) {
  static std::string text;
  text = std::string(SjisText("『Corvalis』のバージョン ")) + version +
         SjisText(" 以降が\r\nインストールされていません。");
  return text.c_str();
}

using PortMenuChecks = slot_screen_test::SlotScreenFixture;

TEST_F(PortMenuChecks, WithoutTheEarlierGameBothChecksRefuseNamingTheirMinimum) {
  const char* message = "";
  EXPECT_FALSE(import_check_passed(&message));
  EXPECT_STREQ(message, MissingMessage("1.00"));
  EXPECT_FALSE(export_check_passed(&message));
  EXPECT_STREQ(message, MissingMessage("1.03"));
  EXPECT_FALSE(export_check_passed()) << "the message is optional";
}

TEST_F(PortMenuChecks, TheExportSourceMenuDoesNotGoOnToADestination) {
  SetScriptVar("ContinueFlag", 2);
  ASSERT_TRUE(WriteSaveFile(SlotFileName(PathKey::kSave, 2), save_test::MakeSave("mine")));
  ForgetSlotTable();
  ASSERT_TRUE(open_export_menu()) << "a script's menu opens without asking";
  auto* source = dynamic_cast<export_src_menu_t*>(open_menus().back().get());
  ASSERT_NE(source, nullptr);

  source->choose_slot(2);
  auto* box = dynamic_cast<messagebox_t*>(open_menus().back().get());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->menu->RowAt(0).text + "\r\n" + box->menu->RowAt(1).text, MissingMessage("1.03"));
  EXPECT_EQ(sounds, std::vector<std::string>{"se001"});
  ASSERT_EQ(open_menus().size(), 2u);
  EXPECT_EQ(open_menus().front().get(), source) << "the source menu stays";
}

}  // namespace
