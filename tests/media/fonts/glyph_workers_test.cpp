#include "media/fonts/glyph_workers.h"

#include <gtest/gtest.h>

namespace {

LOGFONTA Sized(int32_t height) {
  LOGFONTA key{};
  key.lfHeight = height;
  key.lfWeight = FW_NORMAL;
  return key;
}

TEST(GlyphWorkers, EachHelperKeepsItsOwnFaceOfAKeyForLaterFonts) {
  GlyphWorkers workers(2);
  const Gdiplus::Font* first = workers.HelperFace(0, Sized(24));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetSize(), 24);
  EXPECT_NE(workers.HelperFace(1, Sized(24)), first);  // a face renders on one thread at a time
  const Gdiplus::Font* other = workers.HelperFace(0, Sized(16));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->GetSize(), 16);
  EXPECT_EQ(workers.HelperFace(0, Sized(24)), first);
  EXPECT_EQ(workers.HelperFace(0, Sized(0)), nullptr);  // no face of no size
}

}  // namespace
