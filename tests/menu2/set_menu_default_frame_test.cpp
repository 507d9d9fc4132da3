// The script function that changes the older windows' frame: the name from the script becomes a
// path of the interface image folder; names that would leave it are refused.
#include <string>
#include <vector>

#include "../script/script_test_support.h"
#include "services/widget_toolkit.h"

namespace {

std::vector<std::string> loaded;

class SetMenuDefaultFrameTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    saved_ = WidgetToolkitServices();
    loaded.clear();
    WidgetToolkitServices().LoadUiFrameImages = [](const char* path) {
      loaded.emplace_back(path);
      return true;
    };
  }
  void TearDown() override {
    WidgetToolkitServices() = saved_;
    ScriptTest::TearDown();
  }
  LuaFixtureState s_;
  widget_toolkit_services saved_{};
};

TEST_F(SetMenuDefaultFrameTest, TheNameIsLoadedFromTheInterfaceImageFolder) {
  ASSERT_TRUE(s_.Run("_SetMenuDefaultFrame('choice.png')"));
  const std::string expected = BuildPath(PathKey::kBitmap, "choice.png");
  EXPECT_EQ(loaded, std::vector<std::string>{expected});

  for (const char* refused : {"'..\\\\secret.png'", "'Z:\\\\etc\\\\frame.png'", "'/frame.png'"}) {
    ASSERT_TRUE(s_.Run(std::string("_SetMenuDefaultFrame(") + refused + ")"));
    EXPECT_EQ(loaded.size(), 1u) << refused;
  }
  EXPECT_NE(output_.find("_SetMenuDefaultFrame: name refused."), std::string::npos);
}

}  // namespace
