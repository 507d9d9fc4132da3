// The toolkit side of control tips: a widget shows its control's tip text, and asks the control's
// timing before each showing.
#pragma once

#include <gtk/gtk.h>

#include "platform/win32/dialog_controls.h"

void RefreshToolkitTooltip(GtkWidget* widget, const ControlState& control);
