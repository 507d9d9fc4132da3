// The dialog style sheet: the dialog font for the whole window, and, among a template's controls,
// paddings and minimum sizes cut down to what a control of one line in that font needs.
#include "platform/win32/dialog_style.h"

#include <string>

#include "platform/win32/dialog_units.h"

namespace {

// Widgets among a template's controls, and what each gives up to fit one line of the font.
constexpr const char* kCompactRules[][2] = {
    {"button", "min-height: 0; min-width: 0; padding: 0 4px;"},
    {"checkbutton", "padding: 0;"},
    {"checkbutton check", "min-width: 12px; min-height: 12px; margin: 0 4px 0 0;"},
    {"entry", "min-height: 0; padding: 0 3px;"},
    {"combobox button", "min-height: 0; padding: 0 4px;"},
    {"notebook tab", "min-height: 0; padding: 2px 8px;"},
    {"scale", "min-height: 0; padding: 0 6px;"},
    {"progressbar trough", "min-height: 4px;"},
    {"progressbar progress", "min-height: 4px;"},
};

std::string StyleSheet() {
  std::string sheet = std::string(".") + kDialogStyleClass + " { font-family: \"" +
                      kDialogFontFamily + "\"; font-size: " + std::to_string(kDialogFontPoints) +
                      "pt; }\n";
  for (const auto& [widget, rule] : kCompactRules) {
    sheet += std::string(".") + kDialogAreaStyleClass + " " + widget + " { " + rule + " }\n";
  }
  return sheet + "." + kWhiteStyleClass + " { background-color: #ffffff; }\n";
}

void InstallStyleSheet() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, StyleSheet().c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

}  // namespace

void StyleDialogWindow(GtkWidget* window) {
  InstallStyleSheet();
  gtk_style_context_add_class(gtk_widget_get_style_context(window), kDialogStyleClass);
}

void StyleDialogArea(GtkWidget* area) {
  gtk_style_context_add_class(gtk_widget_get_style_context(area), kDialogAreaStyleClass);
}
