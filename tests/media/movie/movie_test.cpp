// The movie player over a window of its own and a pulled sound device: the sample plays headless to
// its end event with pictures and sound, failures leave nothing playing, and the destination
// rectangle keeps the video's proportions.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "media/movie/movie.h"
#include "media/sound/sound.h"
#include "platform/dshow/dshow.h"
#include "platform/dsound/sound_device.h"
#include "platform/fs/paths.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"

namespace {

int notifications = 0;

LRESULT MovieWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kMovieNotifyMessage) {
    ++notifications;
    if (DSMovie9* movie = FindMoviePlayer(hwnd)) movie->HandleEvent();
    return 0;
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

struct Presented {
  int count = 0;
  VideoImage last;
  RECT destination{};
};

class MovieTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = MovieWindowProc;
    windowClass.lpszClassName = "movie_test";
    RegisterClassExA(&windowClass);
    window =
        CreateWindowExA(0, "movie_test", "", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SetForegroundWindow(window);
    IDirectSound8* device = nullptr;
    ASSERT_EQ(CreatePulledDirectSound8(&device), S_OK);
    ASSERT_EQ(DirectSound::CreateOn(window, device), S_OK);
    notifications = 0;
    SetVideoPresentHook([this](HWND, const VideoImage& image, const RECT& destination) {
      ++presented.count;
      presented.last = image;
      presented.destination = destination;
      return S_OK;
    });
  }

  void TearDown() override {
    DSMovie9::Destroy();
    DirectSound::Destroy();
    SetVideoPresentHook(nullptr);
    DestroyWindow(window);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // Runs the main thread as the frame loop does while the movie plays, pulling the mix in real time.
  // Returns the loudest sample heard.
  int RunWhilePlaying(std::chrono::seconds limit) {
    const auto start = std::chrono::steady_clock::now();
    int64_t pulled = 0;
    int peak = 0;
    std::vector<int16_t> mix;
    while (DSMovie9::IsPlaying() && std::chrono::steady_clock::now() - start < limit) {
      MSG msg;
      while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
      if (TheMovie != nullptr) TheMovie->PresentNewFrame();
      const double elapsed =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      const auto due = static_cast<int64_t>(elapsed * 44100);
      if (due > pulled) {
        mix.assign(static_cast<size_t>(due - pulled) * 2, 0);
        TheDirectSound->device->MixInto(mix.data(), static_cast<size_t>(due - pulled));
        for (int16_t sample : mix) peak = std::max(peak, std::abs(static_cast<int>(sample)));
        pulled = due;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return peak;
  }

  HWND window = nullptr;
  Presented presented;
};

std::string SampleGamePath() { return platform::ToGamePath(SAMPLE_MOVIE); }

}  // namespace

TEST_F(MovieTest, SamplePlaysHeadlessToItsEndEvent) {
  ASSERT_EQ(DSMovie9::Create(SampleGamePath().c_str()), S_OK);
  ASSERT_NE(TheMovie, nullptr);
  EXPECT_EQ(TheMovie->videoWindow, window);
  EXPECT_EQ(FindMoviePlayer(window), TheMovie);
  EXPECT_FALSE(DSMovie9::IsPlaying());
  EXPECT_EQ(DSMovie9::SetVolume(-600), 0);

  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(TheMovie->Play(), S_OK);
  EXPECT_TRUE(DSMovie9::IsPlaying());
  const int peak = RunWhilePlaying(std::chrono::seconds(10));
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  EXPECT_FALSE(DSMovie9::IsPlaying());
  EXPECT_GE(notifications, 1);
  EXPECT_GT(elapsed, 1.8);  // the movie lasts two seconds
  EXPECT_LT(elapsed, 5.0);
  // Pictures arrived at about the movie's 15 per second, at its size, inside the fitted rectangle.
  EXPECT_GE(presented.count, 15);
  EXPECT_EQ(presented.last.width, 160);
  EXPECT_EQ(presented.last.height, 90);
  RECT client{};
  GetClientRect(window, &client);
  const RECT expected = MovieDestinationRect(client, 160, 90, 16, 9);
  EXPECT_EQ(presented.destination.left, expected.left);
  EXPECT_EQ(presented.destination.top, expected.top);
  EXPECT_EQ(presented.destination.right, expected.right);
  EXPECT_EQ(presented.destination.bottom, expected.bottom);
  int lit = 0;
  for (uint8_t byte : presented.last.bgra) lit += byte > 32 ? 1 : 0;
  EXPECT_GT(lit, 1000);
  // The chime (at most an eighth of full scale) reached the mixer, 6 dB down.
  EXPECT_GT(peak, 1000);

  // Repainting after the end shows the last picture again; the end leaves the movie to be destroyed.
  const int before = presented.count;
  EXPECT_EQ(TheMovie->Repaint(window, nullptr), S_OK);
  EXPECT_EQ(presented.count, before + 1);
  DSMovie9::Destroy();
  EXPECT_EQ(TheMovie, nullptr);
  EXPECT_EQ(FindMoviePlayer(window), nullptr);
}

TEST_F(MovieTest, FilesThatDoNotPlayLeaveNothingPlaying) {
  const std::string garbage = std::string(getenv("TMPDIR")) + "/not_a_movie.avi";
  {
    std::ofstream file(garbage, std::ios::binary);
    file << "RIFF\x04\x00\x00\x00"
            "AVI this is not a movie at all";
  }
  struct Case {
    std::string path;
    HRESULT result;
  };
  const Case cases[] = {{platform::ToGamePath(garbage), VFW_E_INVALID_FILE_FORMAT},
                        {"Z:\\no\\such\\folder\\movie.avi", VFW_E_NOT_FOUND}};
  for (const Case& c : cases) {
    EXPECT_EQ(DSMovie9::Create(c.path.c_str()), c.result) << c.path;
    ASSERT_NE(TheMovie, nullptr);
    EXPECT_EQ(TheMovie->graph, nullptr);
    EXPECT_EQ(FindMoviePlayer(window), nullptr);
    EXPECT_EQ(TheMovie->Play(), E_FAIL);
    EXPECT_FALSE(DSMovie9::IsPlaying());
    EXPECT_EQ(DSMovie9::SetVolume(-100), 0);
  }
}

TEST_F(MovieTest, VolumeReachesTheMovieSound) {
  EXPECT_EQ(DSMovie9::SetVolume(-1000), 0);  // no movie: nothing to change
  ASSERT_EQ(DSMovie9::Create(SampleGamePath().c_str()), S_OK);
  EXPECT_EQ(DSMovie9::SetVolume(-2500), 0);
  LONG volume = 0;
  ASSERT_EQ(TheMovie->basicAudio->get_Volume(&volume), S_OK);
  EXPECT_EQ(volume, -2500);
  EXPECT_EQ(DSMovie9::SetVolume(-20000), 1);  // refused: below silence
}

// Without a sound device the movie's sound has no renderer: the pictures play alone and there is
// no volume to set, which is no failure.
TEST_F(MovieTest, WithoutASoundDeviceTheMovieHasNoVolumeToSet) {
  DirectSound::Destroy();
  ASSERT_EQ(DSMovie9::Create(SampleGamePath().c_str()), S_OK);
  EXPECT_EQ(TheMovie->basicAudio, nullptr);
  EXPECT_EQ(DSMovie9::SetVolume(-2500), 0);
  ASSERT_EQ(TheMovie->Play(), S_OK);
  EXPECT_TRUE(DSMovie9::IsPlaying());
}

TEST(MovieDestinationRectTest, FitsTheVideoCentredInTheClientArea) {
  struct Case {
    RECT client;
    LONG width, height, aspectWidth, aspectHeight;
    RECT expected;
  };
  const Case cases[] = {
      // 16:9 in 4:3: bars above and below.
      {{0, 0, 640, 480}, 1280, 720, 16, 9, {0, 60, 640, 420}},
      // 16:9 in 21:9: bars left and right.
      {{0, 0, 2520, 1080}, 1920, 1080, 16, 9, {300, 0, 2220, 1080}},
      // Same proportions: the whole client area.
      {{0, 0, 1024, 576}, 1280, 720, 16, 9, {0, 0, 1024, 576}},
      // A negative height is width x aspect height / aspect width.
      {{0, 0, 800, 800}, 400, -1, 2, 1, {0, 200, 800, 600}},
      // No usable size: the whole client area.
      {{0, 0, 640, 480}, 0, 0, 0, 0, {0, 0, 640, 480}},
  };
  for (const Case& c : cases) {
    const RECT rect =
        MovieDestinationRect(c.client, c.width, c.height, c.aspectWidth, c.aspectHeight);
    EXPECT_EQ(rect.left, c.expected.left) << c.width << "x" << c.height;
    EXPECT_EQ(rect.top, c.expected.top) << c.width << "x" << c.height;
    EXPECT_EQ(rect.right, c.expected.right) << c.width << "x" << c.height;
    EXPECT_EQ(rect.bottom, c.expected.bottom) << c.width << "x" << c.height;
  }
}
