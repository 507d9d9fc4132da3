// Checks of a dialog on screen against its template, read back from the toolkit: every shown control
// sits at its template rectangle mapped through the dialog font, no two controls overlap that the
// template keeps apart, none is cut by its dialog's area, every caption fits, and a screenshot shows
// something drawn in every control that draws. Display tests only.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/dialog.h"
#include "platform/win32/dialog_probe.h"
#include "platform/win32/dialog_units.h"
#include "platform/win32/timers.h"

namespace shown_layout {

inline bool Intersect(const RECT& a, const RECT& b) {
  return std::max(a.left, b.left) < std::min(a.right, b.right) &&
         std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

inline bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

inline std::string Describe(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// A control as its template gives it and as the toolkit shows it.
struct Placed {
  HWND hwnd;
  const DialogControl* entry;
  RECT units;
  RECT shown;
};

inline std::vector<Placed> ShownControls(HWND dialog) {
  std::vector<Placed> placed;
  const DialogTemplate* shape = FindDialogTemplate(MAKEINTRESOURCEA(GetDialogTemplateId(dialog)));
  const std::vector<HWND> controls = GetDialogControls(dialog);
  if (!shape || shape->controls.size() != controls.size()) {
    ADD_FAILURE() << "dialog " << GetDialogTemplateId(dialog)
                  << ": controls do not match the template";
    return placed;
  }
  for (size_t i = 0; i < controls.size(); ++i) {
    if (!IsWindowVisible(controls[i])) continue;
    Placed control{controls[i], &shape->controls[i], ShownControlUnits(shape->controls[i]), {}};
    EXPECT_TRUE(ShownControlRect(controls[i], &control.shown))
        << "control " << control.entry->id << " of dialog " << shape->id << " is not drawn";
    placed.push_back(control);
  }
  return placed;
}

inline bool DrawsCaption(const DialogControl& entry) {
  const bool captioned = entry.kind == ControlKind::PushButton ||
                         entry.kind == ControlKind::CheckBox || entry.kind == ControlKind::Static;
  return captioned;
}

// Where each shown control is, against the template.
inline void ExpectShownAsTemplate(HWND dialog) {
  RECT area{};
  ASSERT_TRUE(ShownDialogRect(dialog, &area));
  const DialogBaseUnits base = DialogFontBaseUnits();
  const std::vector<Placed> placed = ShownControls(dialog);
  const int id = GetDialogTemplateId(dialog);
  for (const Placed& control : placed) {
    const RECT want = MapDialogUnits(control.units, base);
    const std::string name = "control " + std::to_string(control.entry->id) + " of dialog " +
                             std::to_string(id) + " at " + Describe(control.shown);
    EXPECT_NEAR(control.shown.left - area.left, want.left, 1) << name;
    EXPECT_NEAR(control.shown.top - area.top, want.top, 1) << name;
    EXPECT_NEAR(control.shown.right - control.shown.left, want.right - want.left, 1) << name;
    EXPECT_NEAR(control.shown.bottom - control.shown.top, want.bottom - want.top, 1) << name;
    EXPECT_TRUE(Inside(control.shown, area)) << name << " is cut by its dialog " << Describe(area);
    char text[256] = "";
    GetWindowTextA(control.hwnd, text, sizeof text);
    if (DrawsCaption(*control.entry) && text[0] != '\0') {
      EXPECT_TRUE(ShownCaptionFits(control.hwnd)) << name << ": its caption is cut";
    }
  }
  for (size_t i = 0; i < placed.size(); ++i) {
    for (size_t j = i + 1; j < placed.size(); ++j) {
      if (Intersect(placed[i].units, placed[j].units)) continue;
      EXPECT_FALSE(Intersect(placed[i].shown, placed[j].shown))
          << "controls " << placed[i].entry->id << " " << Describe(placed[i].shown) << " and "
          << placed[j].entry->id << " " << Describe(placed[j].shown) << " of dialog " << id
          << " overlap";
    }
  }
}

// Something is drawn inside the rectangle: more than one colour.
inline bool HasInk(const ShownImage& image, const RECT& rect) {
  std::set<uint32_t> colours;
  for (int y = std::max<int>(0, rect.top); y < std::min<int>(image.height, rect.bottom); ++y) {
    for (int x = std::max<int>(0, rect.left); x < std::min<int>(image.width, rect.right); ++x) {
      colours.insert(image.pixels[static_cast<size_t>(y) * image.width + x]);
      if (colours.size() > 1) return true;
    }
  }
  return false;
}

// The screenshot holds the dialog's area, and every shown control that draws anything has
// something drawn at its place.
inline void ExpectScreenshotAsTemplate(HWND dialog, const ShownImage& image) {
  RECT area{};
  ASSERT_TRUE(ShownDialogRect(dialog, &area));
  ASSERT_FALSE(image.pixels.empty()) << "no screenshot of dialog " << GetDialogTemplateId(dialog);
  EXPECT_TRUE(Inside(area, {0, 0, image.width, image.height}))
      << "dialog " << Describe(area) << " outside its window's picture";
  for (const Placed& control : ShownControls(dialog)) {
    char text[256] = "";
    GetWindowTextA(control.hwnd, text, sizeof text);
    const bool blank = control.entry->kind == ControlKind::Static && text[0] == '\0';
    if (blank) continue;
    EXPECT_TRUE(HasInk(image, control.shown))
        << "nothing drawn for control " << control.entry->id << " at " << Describe(control.shown);
  }
}

// Screenshots are kept beside the build, for people to look at.
inline std::string ArtefactPath(const std::string& name) {
  const std::filesystem::path folder = CORVALIS_ARTEFACT_DIR;
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

// A dialog showing a page on its tab control: both laid out as their templates say, the page inside
// the tab's page area, and both seen in a screenshot of the window, kept as the named picture.
inline void ExpectPageShownInTab(HWND dialog, HWND page, HWND tab, const std::string& picture) {
  ASSERT_NE(page, nullptr) << picture;
  ExpectShownAsTemplate(dialog);
  ExpectShownAsTemplate(page);
  RECT pageArea{}, tabArea{};
  ASSERT_TRUE(ShownDialogRect(page, &pageArea));
  ASSERT_TRUE(ShownTabPageRect(tab, &tabArea));
  EXPECT_TRUE(Inside(pageArea, tabArea)) << picture << ": page " << Describe(pageArea)
                                         << " cut by the tab's page area " << Describe(tabArea);
  const ShownImage image = CaptureDialog(page, ArtefactPath(picture));
  ExpectScreenshotAsTemplate(dialog, image);
  ExpectScreenshotAsTemplate(page, image);
}

// Runs one step on each tick of a window-less timer while a modal dialog is up, so that the
// toolkit draws what a step changed before the next step looks at it.
class ShownSteps {
 public:
  explicit ShownSteps(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {}
  void Start(UINT intervalMs = 400) {
    current_ = this;
    next_ = 0;
    interval_ = intervalMs;
    SetTimer(nullptr, 0, interval_, Tick);
  }
  bool Done() const { return next_ == steps_.size(); }

 private:
  // The wait starts after a step: a slow step must not make the next one due at once.
  static void Tick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    ShownSteps* self = current_;
    if (!self || self->Done()) return;
    self->steps_[self->next_++]();
    if (!self->Done()) SetTimer(nullptr, 0, self->interval_, Tick);
  }
  static inline ShownSteps* current_ = nullptr;
  std::vector<std::function<void()>> steps_;
  size_t next_ = 0;
  UINT interval_ = 400;
};

// Asks the display itself, not the toolkit: is a window of that title mapped?
inline bool WindowOnScreen(const std::string& title) {
  const std::string command = "xdotool search --onlyvisible --name '^" + title + "$' >/dev/null";
  return std::system(command.c_str()) == 0;
}

}  // namespace shown_layout
