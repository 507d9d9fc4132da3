// Puts the scene renderer's own bodies into the table that lower subsystems call it through.
#pragma once

// Loading, drawing and advancing models.
void InstallSceneRendererServices();
