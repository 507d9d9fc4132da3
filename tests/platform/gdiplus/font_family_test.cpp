// Face names mapped to the installed faces, and the styles a face file lacks.
#include "platform/gdiplus/font_family.h"

#include <gtest/gtest.h>

namespace {

constexpr char kGothicCp932[] =
    "\x82\x6C\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4E";              // ＭＳ ゴシック
constexpr char kMinchoCp932[] = "\x82\x6C\x82\x72 \x96\xBE\x92\xA9";  // ＭＳ 明朝
constexpr char kProportionalGothicCp932[] =
    "\x82\x6C\x82\x72 \x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ Ｐゴシック
constexpr char kProportionalMinchoCp932[] =
    "\x82\x6C\x82\x72 \x82\x6F\x96\xBE\x92\xA9";  // ＭＳ Ｐ明朝

TEST(FontFamily, MapsTheGameFacesToInstalledOnes) {
  struct Case {
    const char* name;
    const char* mapped;
  } const cases[] = {
      {kGothicCp932, "IPAGothic"},
      {kMinchoCp932, "IPAMincho"},
      {kProportionalGothicCp932, "IPAPGothic"},
      {kProportionalMinchoCp932, "IPAPMincho"},
      {"Arial", "DejaVu Sans"},
      {"Some Other Face", "Some Other Face"},
  };
  for (const Case& c : cases) {
    const Gdiplus::FontFamily family(c.name);
    EXPECT_EQ(family.MappedName(), c.mapped);
    EXPECT_TRUE(family.IsAvailable()) << c.mapped;
  }
}

TEST(FontFamily, FindsTheInstalledFiles) {
  const auto gothic = Gdiplus::FontFamily(kGothicCp932).Match(Gdiplus::FontStyleRegular);
  ASSERT_TRUE(gothic);
  EXPECT_NE(gothic->path.find("gothic"), std::string::npos) << gothic->path;
  const auto mincho = Gdiplus::FontFamily(kMinchoCp932).Match(Gdiplus::FontStyleRegular);
  ASSERT_TRUE(mincho);
  EXPECT_NE(mincho->path.find("mincho"), std::string::npos) << mincho->path;
}

TEST(FontFamily, BoldTakesABoldFileWhereTheFamilyHasOne) {
  const auto sansBold = Gdiplus::FontFamily("Arial").Match(Gdiplus::FontStyleBold);
  ASSERT_TRUE(sansBold);
  EXPECT_NE(sansBold->path.find("Bold"), std::string::npos) << sansBold->path;
  // The Japanese faces have one weight: bold is drawn from the regular file.
  const auto gothicBold = Gdiplus::FontFamily(kGothicCp932).Match(Gdiplus::FontStyleBold);
  const auto gothic = Gdiplus::FontFamily(kGothicCp932).Match(Gdiplus::FontStyleRegular);
  ASSERT_TRUE(gothicBold && gothic);
  EXPECT_EQ(gothicBold->path, gothic->path);
}

}  // namespace
