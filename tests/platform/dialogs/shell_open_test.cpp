// Shell open: only web and mail addresses and existing folders reach the opener, always as one
// argument that no shell ever reads.
#include "platform/open/shell_open.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

fs::path Scratch(const char* name) {
  const fs::path folder = fs::temp_directory_path() / "shell_open_test" / name;
  fs::create_directories(folder);
  return folder;
}

TEST(ShellOpenTest, OnlyAddressesAndExistingFoldersAreOpened) {
  const fs::path folder = Scratch("Screens");
  // The temporary stream is closed at the end of this statement, so the file exists before the
  // cases name it.
  std::ofstream(folder / "file.txt") << "x";
  struct Case {
    std::string target;
    std::string argument;  // empty: refused
  };
  // Schemes match in either case and the address is passed on as written. A web address needs a
  // host after its two slashes, a mail address something after the colon, and blanks or line
  // breaks refuse the whole target. "-h" would look like an option to the opener.
  const Case cases[] = {
      {"https://example.invalid/page?a=1", "https://example.invalid/page?a=1"},
      {"HTTP://example.invalid/", "HTTP://example.invalid/"},
      {"mailto:support@example.invalid?subject=a%20b",
       "mailto:support@example.invalid?subject=a%20b"},
      {"mailto:x?body=\x83\x54", "mailto:x?body=\xE3\x82\xB5"},  // CP932 becomes UTF-8
      {"https:///etc/passwd", ""},
      {"http:example", ""},
      {"mailto:", ""},
      {"https://example.invalid/a b", ""},
      {"https://example.invalid/\nx", ""},
      {"file:///etc", ""},
      {"javascript:alert(1)", ""},
      {"-h", ""},
      {"", ""},
      {folder.string(), folder.string()},
      {(folder / "file.txt").string(), ""},
      {(folder / "missing").string(), ""},
      {"Screens", ""},  // relative: depends on where we run
  };
  for (const Case& c : cases) EXPECT_EQ(ShellOpenArgument(c.target), c.argument) << c.target;
}

TEST(ShellOpenTest, OpenerGetsTheTargetAsOneArgumentWithoutAShell) {
  const fs::path folder = Scratch("spawn");
  const fs::path out = folder / "args.txt";
  const fs::path opener = folder / "opener.sh";
  // The script prints its argument count and then each argument, all followed by a bar, so one
  // argument x gives "1|x|". It writes under another name and renames, so that args.txt does not
  // appear half written.
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << out.string() << ".tmp'\n"
                        << "mv '" << out.string() << ".tmp' '" << out.string() << "'\n";
  fs::permissions(opener, fs::perms::owner_all);
  SetShellOpenProgram(opener.string());

  const std::string target = "https://example.invalid/?q=$(touch pwned);echo `id` & x";
  // As with the Windows call, the returned handle is really a number: above 32 means started,
  // anything else is an error code.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(
                ShellExecuteA(nullptr, "open", target.c_str(), nullptr, nullptr, 1)),
            static_cast<uintptr_t>(SE_ERR_ACCESSDENIED))
      << "blanks are refused before anything starts";

  // ${IFS} stands for a blank only once a shell expands it, so this target passes the check for
  // blanks. Had a shell read it, the touch would run and leave a file named pwned.
  const std::string hostile = "https://example.invalid/?q=$(touch${IFS}pwned);`id`&x";
  EXPECT_GT(reinterpret_cast<uintptr_t>(
                ShellExecuteA(nullptr, "open", hostile.c_str(), nullptr, nullptr, 1)),
            32u);
  // The opener runs on its own after the call returns, so its output is waited for, up to 200
  // rounds of 10 ms, about two seconds.
  for (int i = 0; i < 200 && !fs::exists(out); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::stringstream args;
  args << std::ifstream(out).rdbuf();
  EXPECT_EQ(args.str(), "1|" + hostile + "|");
  EXPECT_FALSE(fs::exists("pwned"));

  struct Refused {
    const char* operation;
    const char* parameters;
  };
  // The address is a good one in both cases, so the refusal comes from the operation or from the
  // extra parameters.
  for (const Refused& r : {Refused{"edit", nullptr}, Refused{"open", "--help"}}) {
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ShellExecuteA(
                  nullptr, r.operation, "https://example.invalid/", r.parameters, nullptr, 1)),
              static_cast<uintptr_t>(SE_ERR_ACCESSDENIED));
  }
  // A null operation is accepted like "open": the call gets as far as starting the program and
  // reports that there is none.
  SetShellOpenProgram(folder / "no-such-opener");
  EXPECT_EQ(reinterpret_cast<uintptr_t>(
                ShellExecuteA(nullptr, nullptr, "https://example.invalid/", nullptr, nullptr, 1)),
            static_cast<uintptr_t>(SE_ERR_NOASSOC));
  // The program setting outlives the test, so a usable opener is named again for whatever runs
  // next.
  SetShellOpenProgram("xdg-open");
}

}  // namespace
