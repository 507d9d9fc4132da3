// The layer process, its hook list and the base of its menus.
#include "saveload/menu_layer.h"

#include <algorithm>
#include <cmath>

#include "core/canvas.h"
#include "core/process.h"
#include "core/shell_state.h"
#include "media/input/input.h"
#include "saveload/save_capture.h"

namespace {

std::weak_ptr<toplevel_t>& LayerHandle() {
  static std::weak_ptr<toplevel_t> handle;
  return handle;
}

// An empty menu, neither shown nor enabled, alone in a new topmost group that becomes the modal
// group: the widgets made before it are no longer drawn.
std::shared_ptr<menu2::CMenu2> MakeInputBlocker() {
  auto blocker = menu2::CMenu2::Create({menu2::kUnset, menu2::kUnset},
                                       {menu2::kUnset, menu2::kUnset}, nullptr);
  blocker->shown = 0;
  blocker->SetEnabled(false);
  blocker->NewTopGroup();
  menu2::CWidget::SetFloorGroup(blocker.get());
  return blocker;
}

// trunc(canvas scale x 20 + 0.5), at least 10.
int32_t MenuFontHeight() {
  return std::max(10, static_cast<int32_t>(std::trunc(CanvasScale * 20.0 + 0.5)));
}

}  // namespace

toplevel_t::toplevel_t()
    : CProcess("SystemMenu"),
      background(capture_menu_background()),
      inputBlocker_(MakeInputBlocker()) {
  TakeOwnHallThumbnail(1);
}

toplevel_t::~toplevel_t() {
  scene_.show_sprites_and_balloons();
  menu2::CWidget::SetFloorGroup(nullptr);
  inputBlocker_.reset();
  pictures_.clear();
  scene_.restore_windows();
  background.reset();
  if (TheDIApplication != nullptr) TheDIApplication->SwallowInputs();
}

int32_t toplevel_t::Update(double step) {
  return dispatch(MainWindow, kMenuFrameTick, 0, reinterpret_cast<LPARAM>(&step)) ? 1 : 0;
}

int32_t toplevel_t::Draw() {
  draw_menu_background(background.get());
  return 1;
}

LRESULT toplevel_t::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return dispatch(hwnd, msg, wParam, lParam) ? 1 : 0;
}

menu2::UiImage toplevel_t::picture(const std::string& name) {
  const auto [entry, added] = pictures_.try_emplace(name);
  if (added) entry->second = menu2::LoadUiImageShared(name.c_str());
  return entry->second;
}

void toplevel_t::OnRelease() {
  RemoveProcess(this);
  AddRef();  // the reference the stack's release drops was never the stack's to drop
}

bool toplevel_t::dispatch(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // A handler may close the last menu; the layer and its list stay until the dispatch ends.
  const std::shared_ptr<toplevel_t> keep = shared_from_this();
  for (const auto& [key, handler] : hooks) {
    if (!handler) continue;
    const menu_handler_t call = handler;  // the handler may empty itself while it runs
    if (!call(hwnd, msg, wParam, lParam)) return false;
  }
  return true;
}

menu_hook_t::menu_hook_t(std::weak_ptr<toplevel_t> layer, int32_t key)
    : layer_(std::move(layer)), key_(key) {}

menu_hook_t::~menu_hook_t() { reset(); }

menu_hook_t::menu_hook_t(menu_hook_t&& other) noexcept
    : layer_(std::move(other.layer_)), key_(std::exchange(other.key_, 0)) {}

menu_hook_t& menu_hook_t::operator=(menu_hook_t&& other) noexcept {
  if (this != &other) {
    reset();
    layer_ = std::move(other.layer_);
    key_ = std::exchange(other.key_, 0);
  }
  return *this;
}

void menu_hook_t::reset() {
  if (key_ == 0) return;
  if (const std::shared_ptr<toplevel_t> layer = layer_.lock()) {
    const auto entry = layer->hooks.find(key_);
    if (entry != layer->hooks.end()) entry->second = nullptr;
  }
  key_ = 0;
}

std::shared_ptr<toplevel_t> live_menu_layer() { return LayerHandle().lock(); }

std::shared_ptr<toplevel_t> get_menu_layer() {
  if (std::shared_ptr<toplevel_t> live = live_menu_layer()) return live;
  auto layer = std::make_shared<toplevel_t>();
  LayerHandle() = layer;
  return layer;
}

menu_hook_t register_menu_hook(const std::shared_ptr<toplevel_t>& layer, menu_handler_t handler) {
  if (layer == nullptr || !handler) return {};
  const int32_t key = --layer->next_hook_key;
  layer->hooks[key] = std::move(handler);
  return {layer, key};
}

toplevel_menu_t::toplevel_menu_t(bool closable)
    : closable(closable),
      layer(get_menu_layer()),
      selectTarget_(std::make_shared<toplevel_menu_t*>(this)) {
  menu = menu2::CMenu2::Create(
      {menu2::kUnset, menu2::kUnset}, {menu2::kUnset, menu2::kUnset},
      [target = selectTarget_](menu2::CMenu2& menu, bool decided, const menu2::GridT* cell) {
        if (*target != nullptr) (*target)->on_select(menu, decided, cell);
      });
  menu->NewTopGroup();
  menu->SetFontHeight(MenuFontHeight());
}

toplevel_menu_t::~toplevel_menu_t() {
  *selectTarget_ = nullptr;
  menu.reset();
  layer.reset();
}

bool toplevel_menu_t::close(bool reason) {
  close_reason = reason;
  auto& stack = open_menus();
  const auto found = std::find_if(stack.begin(), stack.end(),
                                  [this](const auto& entry) { return entry.get() == this; });
  if (found == stack.end()) return false;
  stack.erase(found);
  return true;
}

toplevel_menu_ex::toplevel_menu_ex(bool closable) : toplevel_menu_t(closable) {
  hook = register_menu_hook(layer, [this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return on_message(hwnd, msg, wParam, lParam);
  });
}

std::deque<std::shared_ptr<toplevel_menu_t>>& open_menus() {
  static std::deque<std::shared_ptr<toplevel_menu_t>> stack;
  return stack;
}

namespace {

bool IsOpen(const toplevel_menu_t* menu) {
  return std::any_of(open_menus().begin(), open_menus().end(),
                     [menu](const auto& entry) { return entry.get() == menu; });
}

// Closes the menu, kept alive through its close; false when it stayed on the stack (a menu that
// refuses to close would otherwise be asked forever).
bool CloseOne(std::shared_ptr<toplevel_menu_t> menu, bool reason) {
  menu->close(reason);
  return !IsOpen(menu.get());
}

}  // namespace

bool close_menus(bool reason) {
  bool closed = false;
  for (;;) {
    auto& stack = open_menus();
    const auto first =
        std::find_if(stack.begin(), stack.end(), [](const auto& entry) { return entry->closable; });
    if (first == stack.end() || !CloseOne(*first, reason)) return closed;
    closed = true;
  }
}

void close_all_menus() {
  while (!open_menus().empty() && CloseOne(open_menus().front(), true)) {
  }
}

bool is_closable_menu_open() {
  return std::any_of(open_menus().begin(), open_menus().end(),
                     [](const auto& entry) { return entry->closable; });
}
