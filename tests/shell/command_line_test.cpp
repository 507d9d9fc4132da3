// The program's arguments: "--help" answers with the usage and ends; anything else is reported and
// the game starts all the same.
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

TEST(CommandLineTest, HelpEndsWithTheUsageAndOtherArgumentsAreReportedAndIgnored) {
  struct Case {
    std::vector<const char*> argv;
    bool exit;
    bool usage;
    size_t errorLines;
  };
  const Case cases[] = {
      {{"corvalis_plus"}, false, false, 0},
      {{"corvalis_plus", "--help"}, true, true, 0},
      {{"corvalis_plus", "-h"}, true, true, 0},
      {{"corvalis_plus", "--fullscreen"}, false, false, 1},
      {{"corvalis_plus", "a", "b"}, false, false, 2},
      {{"corvalis_plus", "--bogus", "--help"}, true, true, 1},  // reported, then the usage
  };
  for (const Case& c : cases) {
    std::string line;
    for (const char* argument : c.argv) line += std::string(argument) + " ";
    SCOPED_TRACE(line);
    const CommandLineAnswer answer =
        ReadCommandLine(static_cast<int>(c.argv.size()), c.argv.data());
    EXPECT_EQ(answer.exit, c.exit);
    EXPECT_EQ(answer.standardOutput.find("Usage: corvalis_plus [--help]") == 0, c.usage);
    if (c.usage) {
      EXPECT_NE(answer.standardOutput.find("no other arguments"), std::string::npos);
    }
    EXPECT_EQ(static_cast<size_t>(
                  std::count(answer.standardError.begin(), answer.standardError.end(), '\n')),
              c.errorLines);
  }
  const char* stray[] = {"corvalis_plus", "--windowed"};
  EXPECT_EQ(
      ReadCommandLine(2, stray).standardError,
      "corvalis_plus: ignored the argument \"--windowed\": the game takes none (see --help)\n");
}

}  // namespace
