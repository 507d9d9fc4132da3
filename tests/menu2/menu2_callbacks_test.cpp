// A menu's callbacks may end the menu and the screen that owns it: for each kind, and for each way
// the menu reaches the cursor and scroll callbacks, the menu's code touches neither afterwards and
// no further callback runs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings.h"
#include "menu2/menu2.h"
#include "menu_widget_fixture.h"

namespace {

using menu2::CMenu2;
using menu2::CMenu2Item;
using menu2::GridT;
using menu2::Input_ID;
using menu2::SInputEvent;

// The screen that holds the menu; the menu's callbacks reach it.
struct Owner {
  std::shared_ptr<CMenu2> menu;
  int calls = 0;
};

// The counting callbacks stay in place except where a case arms its own, so a callback that
// follows the drop shows up in late_ instead of reaching a freed Owner.
class MenuCallbackLifetimeTest : public menu_test::ScrollingMenuTest {
 protected:
  // The owner holds the menu, so it goes first and the menu is released before the base fixture
  // takes down what the menu lives in.
  void TearDown() override {
    owner_.reset();
    MenuTest::TearDown();
  }

  // Twelve rows of 24 in a 200 x 120 menu (five shown, a vertical bar) held by a new owner. Every
  // callback counts on the owner; one that runs after the owner went counts as late instead.
  CMenu2& MakeOwned() {
    // One test calls this once per case, so the counters start again here.
    dropped_ = false;
    late_ = destroyed_ = 0;
    owner_ = std::make_unique<Owner>();
    owner_->menu = CMenu2::Create({40, 48}, {200, 120}, nullptr);
    // A weak pointer shows whether the menu was really freed without keeping it alive; a shared
    // one here would make the expired() check fail.
    weak_ = owner_->menu;
    CMenu2& m = *owner_->menu;
    m.SetCellSize(0.0f, 24.0f);
    for (int r = 0; r < 12; ++r)
      m.AddItem(CMenu2Item::Construct(("row " + std::to_string(r)).c_str(), 0, 0, "help"));
    // The lambdas capture the raw pointer, which dangles after Drop(). That is why Seen() looks at
    // dropped_ before it dereferences.
    Owner* o = owner_.get();
    CMenu2::Callbacks& c = m.callbacks;
    // This one counts apart from Seen(), because it is expected to run once while the owner is
    // going away and must not count as late.
    c.destroyed = [this](CMenu2&) { ++destroyed_; };
    c.select = [this, o](CMenu2&, bool, const GridT*) { Seen(o); };
    c.pointerFilter = [this, o](CMenu2&, const POINT*, const GridT*) { return Seen(o), true; };
    // The zero Input_ID is no answer, so the menu goes on with the input it was given.
    c.inputFilter = [this, o](CMenu2&, Input_ID, bool, bool) { return Seen(o), Input_ID{}; };
    c.hitTest = [this, o](const CMenu2&, const GridT&, const menu2::CellRect&, const D3DXVECTOR2&) {
      return Seen(o), true;
    };
    c.cursorMoved = [this, o](CMenu2&, const GridT&) { Seen(o); };
    c.scrollChanged = [this, o](CMenu2&, const menu2::MenuPoint*, const menu2::MenuPoint*) {
      Seen(o);
    };
    c.focus = c.topGroup = [this, o](CMenu2&, bool) { Seen(o); };
    c.advance = [this, o](CMenu2&, double) { Seen(o); };
    c.itemDraw = [this, o](const CMenu2&, const CMenu2Item::SDrawParam&) { Seen(o); };
    c.balloon = [this, o](const CMenu2&, const CMenu2Item::SBalloonParam&) { return Seen(o), 0u; };
    c.backDraw = c.frontDraw = [this, o](const CMenu2&) { Seen(o); };
    menu2::GetMenuRoot()->FrontGroup();  // in the top group, with the focus
    return m;
  }
  void Seen(Owner* o) {
    if (dropped_) {
      ++late_;
    } else {
      ++o->calls;
    }
  }
  // What an armed callback does: the owner goes, and the menu with it.
  void Drop() {
    // The flag is set before the reset, so a callback that runs during the destruction itself
    // already counts as late and leaves the owner alone.
    dropped_ = true;
    owner_.reset();
  }

  static void Send(CMenu2& menu, int32_t id, uint32_t phase, POINT at) {
    menu.Input(SInputEvent{id, phase, at.x, at.y}, 0);
  }
  static POINT CellCentre(CMenu2& menu, GridT cell) {
    const menu2::CellRect r = menu.GetCellRect(cell);
    return {static_cast<LONG>((r.left + r.right) / 2), static_cast<LONG>((r.top + r.bottom) / 2)};
  }
  static POINT ThumbCentre(CMenu2& menu) {
    // The parts are placed first, so that the thumb rectangle belongs to the menu's present scroll
    // and size.
    menu.PlaceParts();
    const menu2::FloatRect r = menu.bars[0]->GetThumbRect(menu.barParams[0]);
    return {static_cast<LONG>((r.left + r.right) / 2), static_cast<LONG>((r.top + r.bottom) / 2)};
  }

  std::unique_ptr<Owner> owner_;
  std::weak_ptr<CMenu2> weak_;
  bool dropped_ = false;
  int late_ = 0, destroyed_ = 0;
};

using menu2::INPUT_DECIDE;
using menu2::INPUT_DOWN;
using menu2::INPUT_MOUSE_LEFT;
using menu2::INPUT_POINTER;
using menu2::kPhasePress;
using menu2::kPhaseRelease;

TEST_F(MenuCallbackLifetimeTest, ACallbackMayEndTheMenuAndItsOwnerAndNothingTouchesThemAfter) {
  using Step = std::function<void(CMenu2&)>;
  // The prepare step runs while the callbacks still count, arm then swaps in the one that drops
  // the owner, and run sets it off. What prepare triggers therefore cannot end the menu early.
  struct Case {
    const char* name;
    Step prepare, arm, run;
  };
  const Step nothing = [](CMenu2&) {};
  const Step dropOnSelect = [this](CMenu2& m) {
    m.callbacks.select = [this](CMenu2&, bool, const GridT*) { Drop(); };
  };
  const Step dropOnCursor = [this](CMenu2& m) {
    m.callbacks.cursorMoved = [this](CMenu2&, const GridT&) { Drop(); };
  };
  const Step dropOnScroll = [this](CMenu2& m) {
    m.callbacks.scrollChanged = [this](CMenu2&, const menu2::MenuPoint*, const menu2::MenuPoint*) {
      Drop();
    };
  };
  // The grip is worked out before the press. Pulling the thumb 30 pixels down moves both the
  // scroll and the cursor, so the cursor case and the scroll case share this step.
  const Step dragThumb = [](CMenu2& m) {
    const POINT grip = ThumbCentre(m);
    Send(m, INPUT_MOUSE_LEFT, kPhasePress, grip);
    Send(m, INPUT_POINTER, kPhaseRelease, POINT{grip.x, grip.y + 30});
  };
  // The cursor starts on row 0, so pointing at row 2 is a real move and passes through the filter,
  // the hit test, the cursor and the balloon.
  const Step pointAtRow2 = [](CMenu2& m) {
    Send(m, INPUT_POINTER, kPhaseRelease, CellCentre(m, {0, 2}));
  };
  const Step keyDown = [](CMenu2& m) { Send(m, INPUT_DOWN, kPhasePress, POINT{0, 0}); };
  const Step draw = [this](CMenu2& m) { DrawMenu(m); };
  const std::vector<Case> cases{
      {"select on a decide", nothing, dropOnSelect,
       [](CMenu2& m) {
         Send(m, INPUT_DECIDE, kPhasePress, POINT{0, 0});
       }},
      {"select on a click", nothing, dropOnSelect,
       [](CMenu2& m) {
         // The point is taken once, before the menu can go. The pointer event puts the cursor on
         // row 1, which the click needs, since a click decides the cell under the cursor.
         const POINT row1 = CellCentre(m, {0, 1});
         Send(m, INPUT_POINTER, kPhaseRelease, row1);
         Send(m, INPUT_MOUSE_LEFT, kPhasePress, row1);
         Send(m, INPUT_MOUSE_LEFT, kPhaseRelease, row1);
       }},
      {"pointer filter", nothing,
       [this](CMenu2& m) {
         m.callbacks.pointerFilter = [this](CMenu2&, const POINT*, const GridT*) {
           return Drop(), true;
         };
       },
       pointAtRow2},
      {"input filter", nothing,
       [this](CMenu2& m) {
         m.callbacks.inputFilter = [this](CMenu2&, Input_ID, bool, bool) {
           // Answering with a decide rather than zero gives the menu something to act on: if it
           // carried on, the select callback would count as late.
           return Drop(), INPUT_DECIDE;
         };
       },
       keyDown},
      {"hit test", nothing,
       [this](CMenu2& m) {
         m.callbacks.hitTest = [this](const CMenu2&, const GridT&, const menu2::CellRect&,
                                      const D3DXVECTOR2&) { return Drop(), true; };
       },
       pointAtRow2},
      {"cursor moved by the pointer", nothing, dropOnCursor, pointAtRow2},
      {"cursor moved by a key", nothing, dropOnCursor, keyDown},
      {"cursor moved by the thumb", nothing, dropOnCursor, dragThumb},
      {"cursor moved by the cursor pass",
       [](CMenu2& m) {
         // Row 10 is among the rows erased later, so the cursor has to be moved by the pass and
         // not by an input.
         m.SetCursor({0, 10});
       },
       dropOnCursor,
       [](CMenu2& m) {
         m.EraseRows(5, 12);
         // The query runs the pending pass, whose callback frees the menu in the middle of the
         // call. It has to come back with null instead of reading the item.
         EXPECT_EQ(m.GetCursorItem(), nullptr);
       }},
      {"scroll changed by a key",
       [](CMenu2& m) {
         // Row 4 is the last of the five rows shown, so one step down to row 5 forces a scroll.
         m.SetCursor({0, 4});
       },
       dropOnScroll, keyDown},
      {"scroll changed by the thumb", nothing, dropOnScroll, dragThumb},
      {"scroll changed by the scroll pass", [](CMenu2& m) { m.SetScroll(0.0f, 168.0f); },
       dropOnScroll,
       [](CMenu2& m) {
         // Twelve rows are 288 high in a view of 120, so 168 is the largest scroll. Six rows are
         // 144 high, which allows 24, so the pass must pull the scroll back.
         m.EraseRows(6, 12);
         EXPECT_EQ(m.HitTest({60.0f, 60.0f}).column, menu2::kHitNothing);
       }},
      {"focus", nothing,
       [this](CMenu2& m) { m.callbacks.focus = [this](CMenu2&, bool) { Drop(); }; },
       [this](CMenu2&) {
         // A second menu brought to the front takes the focus, which makes the owned menu report
         // the loss.
         Make({300, 48}, {100, 100}, 3);
         menu2::GetMenuRoot()->FrontGroup();
       }},
      {"top group", nothing,
       [this](CMenu2& m) { m.callbacks.topGroup = [this](CMenu2&, bool) { Drop(); }; },
       [this](CMenu2&) {
         // Here the second menu opens a top group of its own, so the owned menu leaves the top
         // group as well.
         Make({300, 48}, {100, 100}, 3).NewTopGroup();
         menu2::GetMenuRoot()->FrontGroup();
       }},
      {"advance", nothing,
       [this](CMenu2& m) { m.callbacks.advance = [this](CMenu2&, double) { Drop(); }; },
       [](CMenu2&) { menu2::GetAdvancables().AdvanceAll(0.02); }},
      {"balloon", nothing,
       [this](CMenu2& m) {
         m.callbacks.balloon = [this](const CMenu2&, const CMenu2Item::SBalloonParam&) {
           // The token is returned after the menu is gone, so the caller must not store it in the
           // menu.
           return Drop(), 5u;
         };
       },
       pointAtRow2},
      {"item draw", nothing,
       [this](CMenu2& m) {
         m.callbacks.itemDraw = [this](const CMenu2&, const CMenu2Item::SDrawParam&) { Drop(); };
       },
       draw},
      {"back draw", nothing,
       [this](CMenu2& m) { m.callbacks.backDraw = [this](const CMenu2&) { Drop(); }; }, draw},
      {"front draw", nothing,
       [this](CMenu2& m) { m.callbacks.frontDraw = [this](const CMenu2&) { Drop(); }; }, draw},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CMenu2& menu = MakeOwned();
    c.prepare(menu);
    c.arm(menu);
    c.run(menu);
    // This proves that the armed callback ran; without it a case that triggered nothing would look
    // like a leak.
    EXPECT_TRUE(dropped_);
    EXPECT_TRUE(weak_.expired());
    EXPECT_EQ(destroyed_, 1);
    EXPECT_EQ(late_, 0);
    // The focus and top group cases made a second menu, which must not compete with the next
    // case's menu.
    menus_.clear();
  }
}

}  // namespace
