// Control tips: the text kept with the control, shown by the toolkit's own tip window. The toolkit
// asks a widget whether to show its tip after half a second of rest; a longer delay waits out the
// rest first, and a timing that shows nothing stops the asking before the tip is made.
#include "platform/win32/control_tooltip.h"

#include <algorithm>

#include "platform/text/cp932.h"
#include "platform/win32/control_tooltip_gtk.h"

namespace {

constexpr int kToolkitRestMs = 500;  // the toolkit's own wait before it asks
constexpr const char* kStateKey = "corvalis-tip-state";
constexpr const char* kControlKey = "corvalis-tip-control";

// Per widget: no rest under way, waiting out a longer delay, or the delay is over.
enum class TipState { Idle, Waiting, Ready };

TipState StateOf(GtkWidget* widget) {
  return static_cast<TipState>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), kStateKey)));
}

void SetState(GtkWidget* widget, TipState state) {
  g_object_set_data(G_OBJECT(widget), kStateKey, GINT_TO_POINTER(static_cast<int>(state)));
}

TooltipTiming TimingOf(GtkWidget* widget) {
  const auto control = static_cast<HWND>(g_object_get_data(G_OBJECT(widget), kControlKey));
  const ControlState* state = FindControlState(control);
  return state && state->tooltipTiming ? state->tooltipTiming() : TooltipTiming{};
}

gboolean OnDelayOver(gpointer data) {
  auto* widget = static_cast<GtkWidget*>(data);
  if (StateOf(widget) != TipState::Waiting) return G_SOURCE_REMOVE;
  SetState(widget, TipState::Ready);
  gtk_widget_trigger_tooltip_query(widget);
  return G_SOURCE_REMOVE;
}

gboolean OnQueryTooltip(GtkWidget* widget, gint, gint, gboolean keyboard, GtkTooltip*, gpointer) {
  const TooltipTiming timing = TimingOf(widget);
  const bool wait =
      !keyboard && timing.delayMs > kToolkitRestMs && StateOf(widget) != TipState::Ready;
  if (timing.shown && !wait) return FALSE;  // the toolkit's own handler shows the text
  if (timing.shown && StateOf(widget) == TipState::Idle) {
    SetState(widget, TipState::Waiting);
    g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(timing.delayMs - kToolkitRestMs),
                       OnDelayOver, g_object_ref(widget), g_object_unref);
  }
  g_signal_stop_emission_by_name(widget, "query-tooltip");
  return FALSE;
}

gboolean OnLeave(GtkWidget* widget, GdkEvent*, gpointer) {
  SetState(widget, TipState::Idle);
  return FALSE;
}

}  // namespace

BOOL SetControlTooltip(HWND hwnd, const char* text, TooltipTimingSource timing) {
  ControlState* control = FindControlState(hwnd);
  if (!control) return FALSE;
  control->tooltip = text ? text : "";
  control->tooltipTiming = timing;
  if (control->view) control->view->Refresh(*control);
  return TRUE;
}

void RefreshToolkitTooltip(GtkWidget* widget, const ControlState& control) {
  if (!g_object_get_data(G_OBJECT(widget), kControlKey)) {
    g_object_set_data(G_OBJECT(widget), kControlKey, control.hwnd);
    g_signal_connect(widget, "query-tooltip", G_CALLBACK(OnQueryTooltip), nullptr);
    g_signal_connect(widget, "leave-notify-event", G_CALLBACK(OnLeave), nullptr);
  }
  std::string text = Cp932ToUtf8(control.tooltip);
  std::erase(text, '\r');
  gchar* shown = gtk_widget_get_tooltip_text(widget);
  if (text != (shown ? shown : ""))
    gtk_widget_set_tooltip_text(widget, text.empty() ? nullptr : text.c_str());
  g_free(shown);
}
