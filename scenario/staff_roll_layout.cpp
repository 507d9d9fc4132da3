// The staff roll's layout: pass 1 sums the scroll height up to the end record, pass 2 walks the
// records with the scroll position and turns positions into times of the music.
#include "scenario/staff_roll_layout.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "platform/text/cp932.h"
#include "scenario/picture_paths.h"

namespace {

double ScrollHeight(const StaffRecord& record, const StaffRollScreen& screen) {
  if (IsStaffText(record.command)) return screen.lineHeights[record.command - kStaffFirstText];
  if (record.command == kStaffSpace || record.command == kStaffEnd)
    return record.value * screen.scale;
  return 0;
}

double TotalHeight(const std::vector<StaffRecord>& records, const StaffRollScreen& screen) {
  double total = 0;
  for (const StaffRecord& record : records) {
    total += ScrollHeight(record, screen);
    if (record.command == kStaffEnd) break;
  }
  return total;
}

class LayoutPass {
 public:
  LayoutPass(const StaffRollScreen& screen, double total) : screen_(screen), total_(total) {}

  void Take(const StaffRecord& record);
  StaffRollLayout Finish();

 private:
  // The time at which a scroll position reaches the bottom edge. A roll of no height keeps every
  // item at the start offset rather than dividing by zero.
  double TimeAt(double y) const { return total_ != 0 ? duration_ * y / total_ + start_ : start_; }
  int32_t Margin() const { return static_cast<int32_t>(10 * screen_.scale); }
  void AddText(const StaffRecord& record);
  void AddPicture(const StaffRecord& record);
  void HidePicture(const StaffRecord& record);
  void End(const StaffRecord& record);

  const StaffRollScreen& screen_;
  const double total_;
  double y_ = 0;
  double start_ = 0;
  double duration_ = 0;
  StaffRollLayout layout_;
};

void LayoutPass::Take(const StaffRecord& record) {
  const uint32_t command = record.command;
  if (command == kStaffStart) {
    start_ = record.value - screen_.musicStart;
  } else if (command == kStaffDuration) {
    duration_ = record.value;
    if (start_ < 0) {
      duration_ += start_;
      start_ = 0;
    }
  } else if (IsStaffText(command)) {
    AddText(record);
  } else if (IsStaffScrollPicture(command) || IsStaffFixedPicture(command)) {
    AddPicture(record);
  } else if (command == kStaffHideFixed) {
    HidePicture(record);
  } else if (command == kStaffSpace) {
    y_ += ScrollHeight(record, screen_);
  } else if (command == kStaffEnd) {
    End(record);
  } else {
    LogPrintf("%s", "EndingData Error!");
  }
}

// A line whose alignment is not known is left out; its height still counts, as in pass 1.
void LayoutPass::AddText(const StaffRecord& record) {
  const auto font = static_cast<int32_t>(record.command - kStaffFirstText);
  const double height = screen_.lineHeights[font];
  const double y = y_;
  y_ += height;
  const char alignment = record.alignment;
  if (alignment != 'C' && alignment != 'L' && alignment != 'R') {
    LogPrintf("font pos err(%c)", alignment);
    return;
  }
  const RECT& box = screen_.letterbox;
  int32_t x = 0;
  if (const std::optional<int32_t> width = screen_.textWidth(font, record.text)) {
    if (alignment == 'C') x = box.left + (box.right - box.left - *width) / 2;
    if (alignment == 'L') x = box.left + Margin();
    if (alignment == 'R') x = box.right - Margin() - *width;
  }
  layout_.texts.push_back({TimeAt(y), TimeAt(y + 2 * screen_.screenHeight), font, x, record.text});
}

void LayoutPass::AddPicture(const StaffRecord& record) {
  if (!IsSafePictureName("bmp", record.text.c_str())) return;
  StaffPicture picture;
  picture.image = screen_.loadPicture(record.text);
  if (!picture.image.loaded) {
    LogPrintf("staffroll visual load error(%s)", record.text.c_str());
    return;
  }
  const RECT& box = screen_.letterbox;
  const double width = picture.image.width * screen_.scale;
  const uint32_t command = record.command;
  double x = box.left;
  if (command == kStaffFirstScroll || command == kStaffFirstFixed)
    x = box.left + (box.right - box.left - width) / 2;
  if (command == kStaffFirstScroll + 1) x = box.left + Margin();
  if (command == kStaffFirstScroll + 2) x = box.right - Margin() - width;
  if (command == kStaffFirstFixed + 2) x = box.right - width;
  picture.command = command;
  picture.x = static_cast<int32_t>(x);
  picture.name = record.text;
  picture.start = TimeAt(y_);
  if (IsStaffScrollPicture(command)) {
    picture.end = TimeAt(y_ + 2 * screen_.screenHeight);
  } else {
    picture.fadeIn = record.value;
  }
  layout_.pictures.push_back(std::move(picture));
}

void LayoutPass::HidePicture(const StaffRecord& record) {
  for (StaffPicture& picture : layout_.pictures) {
    if (!IsStaffFixedPicture(picture.command)) continue;
    if (lstrcmpiA(picture.name.c_str(), record.text.c_str()) != 0) continue;
    picture.end = TimeAt(y_);
    picture.fadeOut = record.value;
    picture.hidden = true;
    return;
  }
}

void LayoutPass::End(const StaffRecord& record) {
  y_ += ScrollHeight(record, screen_);
  if (y_ == total_) {
    layout_.endTime = TimeAt(y_);
    return;
  }
  // Printed as whole numbers without converting: the heights come from the file and may not fit.
  LogPrintf("font time error(%.0f - %.0f)", std::trunc(y_), std::trunc(total_));
}

StaffRollLayout LayoutPass::Finish() {
  // A roll whose end record is missing or does not match its height would never end and could not
  // be skipped without "StaffSkip": it ends when its last line or picture has left.
  if (layout_.endTime == DBL_MAX) {
    double last = TimeAt(y_);
    for (const StaffText& text : layout_.texts) last = std::max(last, text.end);
    for (const StaffPicture& picture : layout_.pictures)
      if (IsStaffScrollPicture(picture.command) || picture.hidden)
        last = std::max(last, picture.end);
    layout_.endTime = last;
  }
  for (StaffPicture& picture : layout_.pictures) {
    if (IsStaffFixedPicture(picture.command) && !picture.hidden) picture.end = layout_.endTime;
  }
  return std::move(layout_);
}

}  // namespace

uint32_t StaffPictureAlpha(const StaffPicture& picture, double clock) {
  double alpha = 255;
  if (clock - picture.start < picture.fadeIn) {
    alpha = 255 * (clock - picture.start) / picture.fadeIn;
  } else if (picture.end - clock < picture.fadeOut) {
    alpha = 255 * (picture.end - clock) / picture.fadeOut;
  }
  return static_cast<uint32_t>(std::clamp(alpha, 0.0, 255.0));
}

StaffRollLayout LayOutStaffRoll(const std::vector<StaffRecord>& records,
                                const StaffRollScreen& screen) {
  LayoutPass pass(screen, TotalHeight(records, screen));
  for (const StaffRecord& record : records) pass.Take(record);
  return pass.Finish();
}
