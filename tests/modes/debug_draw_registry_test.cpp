// The debug-draw registry: keys unique across its two lists, re-pointed entries keeping their shown
// flag, the footprint entry, and the typed words that switch the display and its entries.
#include "modes/debug_draw_registry.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "modes/interface_sound.h"
#include "services/shell.h"
#include "tests/modes/typed_words.h"

namespace {

using orvane::system::debug_draw_enabled;
using orvane::system::debug_draw_entry_t;
using orvane::system::debug_draw_registry_t;

using modes_test::typed;

// The sounds played.
std::vector<std::string> sounds;

class DebugDrawRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both hooks are copied before they are replaced, since TearDown puts these copies back for
    // whatever test runs next.
    saved_shell_ = ShellServices();
    saved_output_ = orvane::system::interface_sound_output;
    ShellServices().MatchTypedWord = modes_test::match_typed_word;
    orvane::system::interface_sound_output = [](const char* name) { sounds.emplace_back(name); };
    typed.clear();
    sounds.clear();
    // The display switch is a global rather than part of the registry, so a fresh registry_ alone
    // would not reset it.
    debug_draw_enabled = false;
  }
  void TearDown() override {
    ShellServices() = saved_shell_;
    orvane::system::interface_sound_output = saved_output_;
    debug_draw_enabled = false;
  }

  // Types the text and lets the registry read it, as one update of a mode does.
  bool Type(const std::string& text) {
    // Appends rather than replaces: characters no word has used up stay in front of the next text
    // typed.
    typed += text;
    return registry_.check_typed_words();
  }

  const debug_draw_entry_t& Entry(char key) {
    for (const auto* list : {&registry_.entries_3d(), &registry_.overlays()}) {
      for (const debug_draw_entry_t& entry : *list) {
        if (entry.key == key) return entry;
      }
    }
    // ADD_FAILURE does not stop the test, so a reference must still be returned; the static entry
    // outlives the call.
    ADD_FAILURE() << "no entry " << key;
    static const debug_draw_entry_t none;
    return none;
  }

  debug_draw_registry_t registry_;

 private:
  shell_services saved_shell_{};
  std::function<void(const char*)> saved_output_;
};

TEST_F(DebugDrawRegistry, KeysAreUniqueAcrossBothListsAndStartHidden) {
  EXPECT_TRUE(registry_.add(
      'g', [] {}, true));
  EXPECT_TRUE(registry_.add(
      'x', [] {}, false));
  EXPECT_FALSE(registry_.add(
      'g', [] {}, false));
  EXPECT_FALSE(registry_.add(
      'x', [] {}, true));
  // One entry in each list shows that the two refused adds left nothing behind.
  EXPECT_EQ(registry_.entries_3d().size(), 1u);
  EXPECT_EQ(registry_.overlays().size(), 1u);
  EXPECT_FALSE(Entry('g').shown);

  // Unlike entries made by add, the text overlay starts shown, and it goes behind 'x' in its list.
  registry_.register_text_overlay();
  EXPECT_TRUE(Entry('t').shown);
  EXPECT_EQ(registry_.overlays().back().key, 't');
}

TEST_F(DebugDrawRegistry, SetCallbackKeepsTheShownFlagAndMovesTheEntryToThe3dList) {
  int drawn_by = 0;
  registry_.add(
      'e', [&] { drawn_by = 1; }, false);
  registry_.add(
      'g', [] {}, true);
  // The display must be on first, as the show word is ignored while it is off.
  debug_draw_enabled = true;
  Type("eshownow");
  ASSERT_TRUE(Entry('e').shown);

  // The entry leaves the overlay list and lands behind 'g' in the 3D list, so it is looked up
  // again afterwards instead of through an earlier reference.
  EXPECT_TRUE(registry_.set_callback('e', [&] { drawn_by = 2; }));
  EXPECT_TRUE(registry_.overlays().empty());
  ASSERT_EQ(registry_.entries_3d().size(), 2u);
  EXPECT_EQ(registry_.entries_3d().back().key, 'e');
  EXPECT_TRUE(Entry('e').shown);
  Entry('e').callback();
  EXPECT_EQ(drawn_by, 2);

  EXPECT_TRUE(registry_.set_callback('c', [] {}));
  EXPECT_FALSE(Entry('c').shown) << "a new key starts hidden";
}

TEST_F(DebugDrawRegistry, ReRegisteredFootprintEntryStartsHidden) {
  EXPECT_FALSE(registry_.has_walk_entry());
  registry_.add(
      'w', [] {}, true);
  debug_draw_enabled = true;
  Type("wshownow");
  EXPECT_TRUE(registry_.is_walk_shown());

  // Removing the entry drops its shown flag too, whereas set_callback would have kept it.
  registry_.remove_walk_entry();
  EXPECT_FALSE(registry_.has_walk_entry());
  EXPECT_FALSE(registry_.is_walk_shown());
  registry_.add(
      'w', [] {}, true);
  EXPECT_TRUE(registry_.has_walk_entry());
  EXPECT_FALSE(registry_.is_walk_shown());
}

TEST_F(DebugDrawRegistry, TraceMeshSwitchesTheDisplayOnThenOffInAnyCase) {
  // The leading x does not prevent the match and is used up together with the word.
  EXPECT_TRUE(Type("xtracemesh"));
  EXPECT_TRUE(debug_draw_enabled);
  EXPECT_TRUE(typed.empty());
  EXPECT_TRUE(Type("TraceMESH"));
  EXPECT_FALSE(debug_draw_enabled);
  EXPECT_EQ(sounds, (std::vector<std::string>{"se001", "se002"}));

  // The display is off again here, so the true answer comes from this registry having seen it on;
  // the fresh one below has not.
  EXPECT_TRUE(Type("")) << "once on, the registry keeps answering true";
  debug_draw_registry_t fresh;
  EXPECT_FALSE(fresh.check_typed_words()) << "a registry that never saw the display on";
}

TEST_F(DebugDrawRegistry, KeyBeforeShowNowTogglesTheFirstEntryWithThatKey) {
  registry_.add(
      'g', [] {}, true);
  registry_.register_text_overlay();
  Type("tracemesh");
  sounds.clear();

  struct Case {
    const char* typed;
    bool grid_shown;
    bool text_shown;
    const char* sound;  // null: none
  };
  // The rows run in order on one registry, so each expects the state left by the one before: 'g'
  // goes on, then off, then 't' goes off, and the last three change nothing.
  const Case cases[] = {
      {"gshownow", true, true, "se001"},   {"abcGShowNow", false, true, "se002"},
      {"tshownow", false, false, "se002"},  // the overlay list is searched too
      {"qshownow", false, false, nullptr},  // no entry 'q': the word is used up
      {"shownow", false, false, nullptr},  {"gshow", false, false, nullptr},
  };
  for (const Case& c : cases) {
    sounds.clear();
    Type(c.typed);
    EXPECT_EQ(Entry('g').shown, c.grid_shown) << c.typed;
    EXPECT_EQ(Entry('t').shown, c.text_shown) << c.typed;
    EXPECT_EQ(sounds, c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{})
        << c.typed;
    // The comparison is case-sensitive, so "abcGShowNow" skips this check, as does the unfinished
    // "gshow".
    if (std::string(c.typed).ends_with("now")) {
      EXPECT_TRUE(typed.empty()) << c.typed;
    }
    typed.clear();
  }
}

TEST_F(DebugDrawRegistry, ShowNowWhileTheDisplayIsOffDoesNothing) {
  registry_.add(
      'g', [] {}, true);
  EXPECT_FALSE(Type("gshownow"));
  EXPECT_FALSE(Entry('g').shown);
  EXPECT_EQ(typed, "gshownow") << "the typed characters stay";
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
