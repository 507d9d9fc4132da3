// Shared interface fonts: one font per request while it is held, a new one after the last holder
// let go, and the template a request is made from.
#include "menu2/shared_font.h"

#include <cstring>

#include "media/fonts/d3d_font.h"
#include "ui_layer_fixture.h"

namespace {

using SharedFontTest = ui_test::UiLayerTest;

TEST_F(SharedFontTest, TwoHoldersShareOneFontAndANewOneComesAfterBothAreGone) {
  SharedFont first = GetSharedFont(20, 1, true);
  SharedFont second = GetSharedFont(20, 1, true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_NE(GetSharedFont(20, 1, false), first) << "another quality is another font";

  const std::weak_ptr<D3DFont> watched = first;
  first.reset();
  EXPECT_FALSE(watched.expired()) << "the second holder keeps it";
  second.reset();
  EXPECT_TRUE(watched.expired());
  EXPECT_NE(GetSharedFont(20, 1, true), nullptr) << "made again";
}

TEST_F(SharedFontTest, AOneBitArialRequestUsesTheNormalWeightTemplate) {
  const SharedFont font = GetSharedFont(24, 0, false);
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->key.lfFaceName, "Arial");
  EXPECT_EQ(font->key.lfHeight, 24);
  EXPECT_EQ(font->key.lfWeight, FW_NORMAL);
  EXPECT_EQ(font->key.lfQuality, NONANTIALIASED_QUALITY);
  EXPECT_EQ(font->key.lfCharSet, ANSI_CHARSET);

  EXPECT_EQ(InterfaceFontTemplate(3, 1).lfWeight, FW_BOLD);
  EXPECT_EQ(InterfaceFontTemplate(3, 1).lfCharSet, SHIFTJIS_CHARSET);
  EXPECT_EQ(GetSharedFont(20, kInterfaceFaceCount, true), nullptr) << "no such face";
}

}  // namespace
