// The two confirmations of the menu layer, with the "system" script's voice hooks around them:
// returning to the title and quitting the game.
#pragma once

// Asks whether to return to the title; on yes the scenario is reset and "start" runs at "restart".
// Always true.
bool confirm_return_to_title();
// Asks whether to quit, unless that question is open already; on yes the main window is asked to
// pause while the farewell voice plays and then to close.
void confirm_quit();
