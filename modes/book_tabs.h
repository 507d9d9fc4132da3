// The pieces a book page is made of: its key (group and tab), its backdrop (`tab_def_t`, the book's
// picture and a painter called before the tabs), its tab pictures (`tab_images_t`) and the
// description a page is made from (`page_desc_t`).
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "menu2/image_quad.h"

namespace orvane::usual {

struct page_key_t {
  int32_t group = 0;
  int32_t tab = 0;
};

struct tab_def_t {
  float scale = 1.0f;
  // Called before the tabs are drawn; the default draws nothing.
  std::function<void()> painter = [] {};
  const imageinf_t* image = nullptr;
  float x = 0.0f, y = 0.0f;
  image_quad_t quad;  // the image at (x, y) with the scale
};

struct tab_images_t {
  enum slot_t : size_t { normal = 0, normal_hovered = 1, current = 2, current_hovered = 3 };

  struct slot_image_t {
    const imageinf_t* image = nullptr;
    float x = 0.0f, y = 0.0f;
    image_quad_t quad;
  };

  // The UI scale and four empty quads.
  tab_images_t();

  float scale;
  std::array<slot_image_t, 4> slots;
};

// What a page is made from; the page copies all three.
struct page_desc_t {
  const page_key_t* key = nullptr;
  const tab_def_t* backdrop = nullptr;
  const tab_images_t* tab_images = nullptr;
};

}  // namespace orvane::usual
