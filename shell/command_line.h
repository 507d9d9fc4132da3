// The program's arguments: the game takes none but "--help", which prints its usage and ends; any
// other argument is reported and ignored, so a shortcut with a stray argument still starts the game.
#pragma once

#include <string>

struct CommandLineAnswer {
  bool exit = false;           // end at once with exit code 0
  std::string standardOutput;  // what to print on standard output
  std::string standardError;   // what to print on standard error
};

CommandLineAnswer ReadCommandLine(int argc, const char* const* argv);
