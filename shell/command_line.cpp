// The usage text and the report of arguments the game does not take.
#include "shell/command_line.h"

#include <string_view>

namespace {

constexpr std::string_view kUsage =
    "Usage: corvalis_plus [--help]\n"
    "Starts the game. The game takes no other arguments: screen, sound and network settings are\n"
    "made in its launcher window and its settings dialog.\n"
    "  --help, -h  print this text and end\n";

}  // namespace

CommandLineAnswer ReadCommandLine(int argc, const char* const* argv) {
  CommandLineAnswer answer;
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    if (argument == "--help" || argument == "-h") {
      answer.exit = true;
      answer.standardOutput = kUsage;
      return answer;
    }
    answer.standardError += "corvalis_plus: ignored the argument \"" + std::string(argument) +
                            "\": the game takes none (see --help)\n";
  }
  return answer;
}
