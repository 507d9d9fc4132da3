// After a menu's choice the key and mouse-button messages still queued for the main window are
// dropped, so that the input that decided does not reach the game.
#pragma once

// Messages 0x100 to 0x109 of the main window. A quit message met on the way is posted again, with
// its own wParam and lParam, and ends the flush.
void flush_key_messages();
// The same for the mouse-button messages 0x201 to 0x20D.
void flush_mouse_button_messages();
