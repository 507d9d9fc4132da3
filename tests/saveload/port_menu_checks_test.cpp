// The import and export checks when the earlier game is not installed: each refuses with the
// message naming its own minimum version.
#include <gtest/gtest.h>

#include <string>

#include "platform/text/sjis_text.h"
#include "saveload/port_menu_checks.h"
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

}  // namespace
