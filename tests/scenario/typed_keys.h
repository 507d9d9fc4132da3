// Characters that xdotool types without changing the keyboard's mapping for each press.
#pragma once

// Puts the character on a key of the display's keyboard that carries nothing, unless a key
// already carries it, and leaves it there while the display runs: `xdotool type` then presses
// that key. Without it xdotool binds a spare key for each press and unbinds it right after, and a
// toolkit that reads the press only after the unbinding (a loaded machine) looks the key up in
// the new mapping and gets nothing. False, with the reason on standard error, without an X
// display, a keyboard mapping or a free key, or when the display refuses the key's new mapping:
// the display's refusals are noted meanwhile rather than ending the process.
bool KeepCharacterOnAKey(char32_t character);
