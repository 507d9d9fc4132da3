// The support mail: this run's log (and the support notice) onto the clipboard, then the player's
// mail program opened on a message to the maker's support address.
#pragma once

// Used by the crash notice and the menu's support command.
void SendSupportMail();
