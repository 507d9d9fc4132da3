// Test support for the log: starts a new run, so that the next line truncates the log file again
// and its path is built anew.
#pragma once

void StartNewLogRun();
