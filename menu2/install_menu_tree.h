// Puts the menu2 tree's bodies into the widget toolkit's service table: the root, its frame step,
// its drawing and the end of its draw frame.
#pragma once

void InstallMenuTreeServices();
