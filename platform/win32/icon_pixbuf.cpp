// Icon pictures for the toolkit's image widgets.
#include "platform/win32/icon_pixbuf.h"

#include <string>

#include "platform/win32/window_icon.h"

GdkPixbuf* IconPixbuf(HICON icon, int width, int height) {
  const std::string file = IconPictureFile(icon);
  if (file.empty()) return nullptr;
  return gdk_pixbuf_new_from_file_at_scale(file.c_str(), width, height, TRUE, nullptr);
}
