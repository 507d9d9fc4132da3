// GTK and the libraries that draw its text are opened the first time a dialog, message box, popup
// menu, clipboard, tray icon, editor window or the menu bar's picture needs them, not at start-up.
#pragma once

// True once they are open; false, with one line on the debug output, when they cannot be: then
// dialogs and message boxes run as without a display, and the menu bar has no picture.
bool OpenToolkitLibraries();

// Tests: the libraries count as missing from now on.
void SetToolkitLibrariesMissingForTest();
