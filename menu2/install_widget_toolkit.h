// Puts the widget toolkit's bodies into its service table: the older window layer's hook, update,
// draw pass and frame images.
#pragma once

void InstallWidgetToolkitServices();
