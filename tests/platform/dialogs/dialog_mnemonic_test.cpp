// Captions with Windows access-key marks become the toolkit's.
#include "platform/win32/dialog_mnemonic.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogMnemonicTest, WindowsMarksBecomeTheToolkits) {
  struct Case {
    const char* windows;
    const char* toolkit;
  };
  // A doubled & is read as one literal & before a mark is looked for, so "&&&x" gives & and then
  // _x. A literal underscore is doubled, and a final & marks nothing.
  const Case cases[] = {
      {"フルスクリーンで起動する(&F)", "フルスクリーンで起動する(_F)"},
      {"&Save", "_Save"},
      {"Fish && Chips", "Fish & Chips"},
      {"snake_case", "snake__case"},
      {"&&&x", "&_x"},
      {"trailing &", "trailing &"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ToolkitMnemonic(c.windows), c.toolkit) << c.windows;
}

}  // namespace
