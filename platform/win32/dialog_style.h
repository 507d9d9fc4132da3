// How dialogs look: the dialog font and compact widgets, so that every control's caption fits the
// rectangle its template gives it, as it does on Windows.
#pragma once

#include <gtk/gtk.h>

// The style classes of every dialog and message box window, of the area holding a template's
// controls, and of statics painted on white.
inline constexpr const char* kDialogStyleClass = "corvalis-dialog";
inline constexpr const char* kDialogAreaStyleClass = "corvalis-dialog-area";
inline constexpr const char* kWhiteStyleClass = "corvalis-white";

// Installs the style sheet once for the screen, then gives the window the dialog look.
void StyleDialogWindow(GtkWidget* window);
// Gives the area of a template's controls the compact look.
void StyleDialogArea(GtkWidget* area);
