/*
 * Turns required items into text entries and icon quads placed relative to the content origin. The
 * constructor derives the row and column measures from the main font's height first, because the
 * row helpers read them, then adds the rows, the headings and the title. Names, stock counts and
 * icons are looked up at that time, so a later change in stock shows only in a newly built
 * balloon.
 */
#include "menu2/recipe_balloon.h"

#include <algorithm>
#include <optional>

#include "core/canvas.h"
#include "core/log.h"
#include "core/utilities.h"
#include "media/graphic/graphic_records.h"
#include "menu2/balloon_fonts.h"

namespace orvane {

namespace {

constexpr int32_t kTitleText = 70;
constexpr int32_t kOwnedHeadingText = 71;
constexpr int32_t kNeededHeadingText = 72;
constexpr int32_t kNoRecipeText = 73;
constexpr float kIconSide = 32.0f;

// The icon picture "icon\<name>" loaded as interface images are; none when it has no texture.
std::optional<image_source_t> LoadIcon(const std::string& name) {
  if (name.empty()) return std::nullopt;
  image_source_t source;
  source.load(("icon\\" + name).c_str(), {}, {}, {}, 1.0f);
  // Success is judged by the texture itself, which lets add_icon dereference the engine texture
  // without another check.
  if (source.texture == nullptr || source.texture->engine_texture() == nullptr) return std::nullopt;
  return source;
}

// The small icon first, without a log line when it is missing; then the large one, whose failure
// the texture layer reports.
std::optional<image_source_t> LoadRowIcon(const item_t& item) {
  const game_database_services& database = GameDatabaseServices();
  // The log switch is shared state: off for the small icon, on for the large one even if the
  // caller had it off, and back to the caller's value at the end.
  const int previous = LogEnabled.load();
  LogEnabled.store(0);
  std::optional<image_source_t> icon = LoadIcon(database.item_small_icon_name(item));
  LogEnabled.store(1);
  if (!icon) icon = LoadIcon(database.item_icon_name(item));
  LogEnabled.store(previous);
  return icon;
}

}  // namespace

recipe_balloon_t::recipe_balloon_t(int32_t x, int32_t y,
                                   const recipe_requirements_t& requirements) {
  anchor_x = x;
  anchor_y = y;
  main_font = balloon_main_font();
  small_font = balloon_small_font();
  h = balloon_main_font_height();
  hs = balloon_small_font_height();
  // Adding 0.5 before the cast rounds to the nearest pixel. A font height of 20 gives a pitch of
  // 24, with columns at 240, 245 and 285.
  row_pitch = static_cast<int32_t>(h * 1.2f + 0.5f);
  owned_right = 12 * h;
  separator_x = 12 * h + h / 4;
  needed_right = 14 * h + h / 4;
  icon_offset_x = -0.3f * static_cast<float>(row_pitch);
  icon_offset_y = 0.55f * static_cast<float>(row_pitch);
  // Each row adds four texts, and the headings and title three more, so the vector does not
  // reallocate while it is filled.
  texts.reserve(4 * requirements.size() + 4);

  // An empty list must return here, since size() - 1 below is unsigned and would wrap.
  if (requirements.empty()) {
    add_text(main_font, kBalloonTextColour, 0, 0, btl_text(kNoRecipeText, "no recipe"));
    width = text_width(main_font, texts.back().text);
    height = h;
    return;
  }
  const int32_t R = row_pitch;
  width = R + needed_right;
  for (size_t i = 0; i < requirements.size(); ++i)
    add_row(requirements[i].first, requirements[i].second, R + static_cast<int32_t>(i) * R);
  // This is the bottom of the last row. With pitch 24, height 20 and three items, rows start at
  // 24, 48 and 72, and the height is 48 + 20 + 24 = 92.
  height = static_cast<int32_t>(requirements.size() - 1) * R + h + R;
  // Subtracting the small font's height from the main font's puts the bottoms of the headings
  // level with the bottom of the title line.
  add_right_aligned(small_font, R + owned_right, h - hs, btl_text(kOwnedHeadingText, "has"));
  add_right_aligned(small_font, R + needed_right, h - hs, btl_text(kNeededHeadingText, "require"));
  add_text(main_font, kBalloonTitleColour, 0, 0, btl_text(kTitleText, "recipe"));
}

void recipe_balloon_t::add_text(const SharedFont& font, D3DCOLOR colour, int32_t x, int32_t y,
                                std::string text) {
  texts.push_back(text_t{colour, font, x, y, std::move(text)});
}

void recipe_balloon_t::add_right_aligned(const SharedFont& font, int32_t right, int32_t y,
                                         std::string text) {
  // The width has to be measured before the text is moved into the entry.
  const int32_t left = right - text_width(font, text);
  add_text(font, kBalloonTextColour, left, y, std::move(text));
}

void recipe_balloon_t::add_row(const item_t& item, int32_t needed, int32_t y) {
  const game_database_services& database = GameDatabaseServices();
  const int32_t R = row_pitch;
  const ITEMSTOCK owned = database.sum_stock(database.current_user(), item, 0, false, false);
  add_text(main_font, kBalloonTextColour, R, y, database.item_name(item));
  add_right_aligned(main_font, R + owned_right, y, std::to_string(owned.count));
  add_text(main_font, kBalloonTextColour, R + separator_x, y, "/");
  add_right_aligned(main_font, R + needed_right, y, std::to_string(needed));
  add_icon(item, y);
}

void recipe_balloon_t::add_icon(const item_t& item, int32_t y) {
  std::optional<image_source_t> icon = LoadRowIcon(item);
  // A row without an icon keeps its texts and its place in the table.
  if (!icon) return;
  const D3DTexture& record = *icon->texture->engine_texture();
  const auto W = static_cast<float>(record.imageWidth);
  const auto H = static_cast<float>(record.imageHeight);
  // The smaller ratio fits the whole picture into the icon square and keeps its proportions: 64 by
  // 32 gives min(0.5, 1) = 0.5, while 16 by 16 is enlarged by 2.
  const float P = std::min(kIconSide / W, kIconSide / H);
  // Zero at canvas scale 1 and -16 at scale 2, which shifts the icon left and up.
  const float Q = (static_cast<float>(CanvasScale) - 1.0f) * -16.0f;
  const auto R = static_cast<float>(row_pitch);
  icon->position = {RoundHalfEvenF(R + icon_offset_x + Q),
                    RoundHalfEvenF(icon_offset_y + static_cast<float>(y) + Q)};
  icon->corner = {-(W - 1.0f) / 2.0f * P, -(H - 1.0f) / 2.0f * P};
  icon->source = {0.5f, 0.5f, W - 0.5f, H - 0.5f};
  // Scales the fitted picture from the icon square to the row pitch: for pitch 24 and P = 0.5 this
  // is 0.375, and 64 source pixels times that is 24.
  icon->scale = R * (1.0f / kIconSide) * P;
  icons.emplace_back(*icon);
}

void recipe_balloon_t::draw(int32_t x, int32_t y) {
  IDirect3DDevice9* device = graphic::current_device();
  if (device != nullptr) {
    IDirect3DBaseTexture9* noted_texture = nullptr;
    uint32_t noted_fvf = 0;
    // The reference GetTexture adds keeps the bound texture alive while the icons replace it; it
    // is released only after the texture is bound again.
    const bool texture_read = SUCCEEDED(device->GetTexture(0, &noted_texture));
    const bool fvf_read = SUCCEEDED(device->GetFVF(&noted_fvf));
    const auto fx = static_cast<float>(x), fy = static_cast<float>(y);
    for (image_quad_t& icon : icons) {
      // A quad is marked for rebuild only when the content origin has moved, so a balloon at rest
      // reuses its quads.
      if (icon.offset_x != fx || icon.offset_y != fy) {
        icon.offset_x = fx;
        icon.offset_y = fy;
        icon.dirty = true;
      }
      icon.draw(false);
    }
    if (fvf_read) device->SetFVF(noted_fvf);
    // A successful read may have given null, and setting null then leaves the stage unbound as
    // before.
    if (texture_read) device->SetTexture(0, noted_texture);
    if (noted_texture != nullptr) noted_texture->Release();
  }
  for (const text_t& entry : texts)
    draw_text(entry.font, entry.colour, entry.text, x + entry.x, y + entry.y);
}

}  // namespace orvane
