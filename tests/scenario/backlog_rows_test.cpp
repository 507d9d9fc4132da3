// The backlog breaks a recorded line into the rows the page broke it into: long lines, hanging and
// pushed closing punctuation, opening brackets, the indented ideographic space, ruby groups, colour
// spans and written line ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenario/backlog_text.h"
#include "tests/scenario/message_layout_fixture.h"

namespace message_layout_test {
namespace {

class BacklogRows : public MessageLayoutFixture {
 protected:
  // Where each of the page's rows ended, as the page closing lays the string out.
  std::vector<size_t> PageRowEnds(const std::string& text) {
    TheMessageState = MessageState{};
    std::vector<size_t> ends;
    bool pageStart = true;
    size_t consumed = 0;
    bool first = true;
    do {
      const size_t before = consumed;
      LayoutPageLine(pageStart, {}, text, consumed, false, font_, first);
      first = false;
      ends.push_back(consumed);
      if (consumed <= before) break;
    } while (consumed < text.size());
    return ends;
  }
  std::vector<size_t> BacklogRowEnds(const std::string& text) {
    std::vector<size_t> ends;
    const int32_t rows = LayOutBacklogLine(
        text, 0, 0, kLineAdvance, font_, [](int32_t, int32_t, D3DFont*, uint32_t, const char*) {},
        &ends);
    EXPECT_EQ(rows, static_cast<int32_t>(ends.size()));
    return ends;
  }
};

TEST_F(BacklogRows, TheBacklogBreaksEachLineWhereThePageDid) {
  TheScenarioState.advanceQueued = 1;  // the page draws its lines at once
  const std::string ruby =
      "{" + std::string(kKan) + std::string(kJi) + "/" + std::string(kKanji) + "}";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"three rows of characters", Repeat(kKan, 75)},
      {"a closing mark hangs as the 31st", Repeat(kKan, 30) + std::string(kMaru) + Repeat(kJi, 3)},
      {"a bracket and a mark move on together",
       Repeat(kKan, 29) + std::string(kClose) + std::string(kMaru) + Repeat(kJi, 2)},
      {"an opening bracket hangs", std::string(kOpen) + Repeat(kKan, 40) + std::string(kClose)},
      {"the ideographic space first", std::string(kSpace) + Repeat(kJi, 40)},
      {"a ruby group moves whole", Repeat(kKan, 29) + ruby + Repeat(kJi, 3)},
      {"colour spans take no columns",
       "[FF0000]" + Repeat(kKan, 20) + "[]" + Repeat(kJi, 20) + "[00FF00]" + Repeat(kA, 5)},
      {"written line ends", Repeat(kKan, 3) + "\\n" + Repeat(kJi, 35) + "\\r\\n" + Repeat(kA, 2)},
      {"half-width text", std::string(100, 'a') + " " + Repeat(kI, 10)},
  };
  for (const auto& c : cases) {
    const std::vector<size_t> page = PageRowEnds(c.text);
    EXPECT_GT(page.size(), 1u) << c.what;
    EXPECT_EQ(BacklogRowEnds(c.text), page) << c.what;
  }
}

}  // namespace
}  // namespace message_layout_test
