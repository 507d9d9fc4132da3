// Puts the shell's bodies into its service table, for the libraries below it.
#pragma once

void InstallShellServices();
