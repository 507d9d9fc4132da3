// `CStaffRoll`: one loaded staff roll: its five fonts, its lines and pictures waiting and on the
// screen, and its clock, the music's elapsed time since the roll was made plus `advance`.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "scenario/staff_roll_layout.h"

class D3DFont;

// The music's elapsed milliseconds the rolls are timed by: the music player's unless a test puts
// a clock of its own here.
extern uint32_t (*StaffRollMusicClock)();

class CStaffRoll {
 public:
  // `musicStart` is the music's time now; the five fonts are made at the canvas scale.
  CStaffRoll();
  ~CStaffRoll();
  CStaffRoll(const CStaffRoll&) = delete;
  CStaffRoll& operator=(const CStaffRoll&) = delete;

  // Reads "data\<name>" (".dat" by default) and lays it out; false, logged, when the file is
  // missing or its size is wrong.
  bool Load(const char* name);
  // Lays out records already read (the file's second half of `Load`).
  void Load(const std::vector<StaffRecord>& records);
  // Brings the items up to the clock and draws them; true once the clock reached the end time.
  bool Step(bool whiteText);

  double advance = 0;  // milliseconds the update adds to the music's time

  double musicStart() const { return musicStart_; }
  double endTime() const { return layout_.endTime; }
  const std::vector<StaffText>& activeTexts() const { return activeTexts_; }
  const std::vector<StaffPicture>& activePictures() const { return activePictures_; }

 private:
  StaffRollScreen Screen() const;
  void DrawPicture(const StaffPicture& picture, double clock) const;
  void DrawText(const StaffText& text, double clock, bool whiteText) const;

  double musicStart_ = 0;
  std::array<D3DFont*, kStaffFontCount> fonts_{};
  std::array<double, kStaffFontCount> lineHeights_{};
  StaffRollLayout layout_;  // the items not yet on the screen
  std::vector<StaffText> activeTexts_;
  std::vector<StaffPicture> activePictures_;
};
