// A fixed-position container that allocates its children their own rectangles: the position set
// with the fixed container's calls and the size set as the child's size request.
#include "platform/win32/dialog_area.h"

#include <algorithm>

namespace {

struct DialogArea {
  GtkFixed parent;
};
struct DialogAreaClass {
  GtkFixedClass parent;
};

G_DEFINE_TYPE(DialogArea, dialog_area, GTK_TYPE_FIXED)

// The area asks for its own size alone: its children never grow the window.
void PreferredWidth(GtkWidget* widget, gint* minimum, gint* natural) {
  gint width = 0;
  gtk_widget_get_size_request(widget, &width, nullptr);
  *minimum = *natural = std::max(width, 0);
}

void PreferredHeight(GtkWidget* widget, gint* minimum, gint* natural) {
  gint height = 0;
  gtk_widget_get_size_request(widget, nullptr, &height);
  *minimum = *natural = std::max(height, 0);
}

void AllocateChild(GtkWidget* child, gpointer data) {
  const auto* area = static_cast<const GtkAllocation*>(data);
  if (!gtk_widget_get_visible(child)) return;
  gint x = 0, y = 0;
  gtk_container_child_get(GTK_CONTAINER(gtk_widget_get_parent(child)), child, "x", &x, "y", &y,
                          nullptr);
  GtkAllocation rect{area->x + x, area->y + y, 0, 0};
  gtk_widget_get_size_request(child, &rect.width, &rect.height);
  // The toolkit wants every child measured before it is placed, and cannot draw a check box in less
  // than its minimum: one lower than that (a row of 8 units) gets that height on its middle row,
  // one narrower than its caption the caption's width.
  GtkRequisition minimum{};
  gtk_widget_get_preferred_size(child, &minimum, nullptr);
  if (GTK_IS_CHECK_BUTTON(child)) {
    if (rect.height < minimum.height) {
      rect.y -= (minimum.height - rect.height) / 2;
      rect.height = minimum.height;
    }
    rect.width = std::max(rect.width, minimum.width);
  }
  gtk_widget_size_allocate(child, &rect);
}

void SizeAllocate(GtkWidget* widget, GtkAllocation* allocation) {
  gtk_widget_set_allocation(widget, allocation);
  gtk_container_forall(GTK_CONTAINER(widget), AllocateChild, allocation);
}

void dialog_area_class_init(DialogAreaClass* areaClass) {
  GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(areaClass);
  widgetClass->get_preferred_width = PreferredWidth;
  widgetClass->get_preferred_height = PreferredHeight;
  widgetClass->size_allocate = SizeAllocate;
}

void dialog_area_init(DialogArea*) {}

}  // namespace

GtkWidget* NewDialogArea(int width, int height) {
  GtkWidget* area = GTK_WIDGET(g_object_new(dialog_area_get_type(), nullptr));
  gtk_widget_set_size_request(area, width, height);
  return area;
}

void PutInDialogArea(GtkWidget* area, GtkWidget* child, const RECT& rect) {
  gtk_widget_set_size_request(child, std::max(0, rect.right - rect.left),
                              std::max(0, rect.bottom - rect.top));
  gtk_fixed_put(GTK_FIXED(area), child, rect.left, rect.top);
}
