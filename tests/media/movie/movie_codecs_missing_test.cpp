// A movie whose codec library cannot be loaded (this suite builds the loader with a name that no
// library has) is refused as a bad file is: no source, the missing library in the reason, and one
// log line however often it is tried.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dshow/movie_source.h"
#include "platform/win32/debug_output.h"

namespace {

constexpr const char* kAbsent = "libavformat-absent.so";

TEST(MovieCodecsMissingTest, OpeningRefusesTheMovieAndLogsTheMissingLibraryOnce) {
  std::vector<std::string> lines;
  SetDebugOutputSink([&](std::string_view text) { lines.emplace_back(text); });
  const uint8_t bytes[16] = {'R', 'I', 'F', 'F'};
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string error;
    EXPECT_EQ(MovieSource::OpenFile(SAMPLE_MOVIE, &error), nullptr);
    EXPECT_NE(error.find(kAbsent), std::string::npos) << error;
    error.clear();
    EXPECT_EQ(MovieSource::OpenMemory(bytes, sizeof(bytes), &error), nullptr);
    EXPECT_NE(error.find(kAbsent), std::string::npos) << error;
  }
  SetDebugOutputSink({});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(kAbsent), std::string::npos) << lines[0];
}

}  // namespace
