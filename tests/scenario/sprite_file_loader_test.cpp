// Loading sprite files on the headless device with a sound manager: textures from the sprite's
// folder, sounds from the sound folder with their creation flags and limit, and the refusals.
#include "scenario/sprite_file_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/path_table.h"
#include "media/device/d3d_application.h"
#include "media/device/d3d_texture.h"
#include "platform/d3dx/d3dx_image.h"
#include "platform/fs/paths.h"
#include "platform/win32/debug_output.h"
#include "tests/media/sound/sound_fixture.h"
#include "tests/media/test_device.h"

namespace {

// The name has no extension or folder, as a sprite text would give it. The file itself is written
// as this name plus ".wav" in the sound folder.
constexpr const char* kSound = "sprite_loader_ping";

// Joins the sound manager of the base fixture with a small test device, because loading a sprite
// file creates both textures and sounds.
class SpriteFileLoader : public sound_test::SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    SetDataRoots("BrenlowWorks\\corvalis_plus", "BrenlowWorks\\corvalis");
    const HRESULT hr = media_test::CreateTestDevice(64, 48);
    if (hr == D3DERR_NOTAVAILABLE) GTEST_SKIP() << "no GL context here";
    ASSERT_EQ(hr, D3D_OK);
    folder_ = platform::ToDiskPath(platform::GetProgramFolder() + "SpriteLoaderTest");
    std::filesystem::create_directories(folder_ / "sub");
    // The two images differ in width, 8 against 4, so a test can tell from the loaded texture
    // which file it came from.
    WritePng(folder_ / "one.png", 8, 4);
    WritePng(folder_ / "sub" / "two.png", 4, 4);
    soundPath_ = platform::ToDiskPath(platform::GetProgramFolder() + "sound");
    std::filesystem::create_directories(soundPath_);
    // Up to here soundPath_ is the folder, which had to be created first. From now on it is the
    // file, and TearDown removes only that.
    soundPath_ /= std::string(kSound) + ".wav";
    const std::vector<uint8_t> wave =
        sound_test::WaveFile(1, 44100, 16, sound_test::Samples16(std::vector<int16_t>(64, 100)));
    std::ofstream(soundPath_, std::ios::binary)
        .write(reinterpret_cast<const char*>(wave.data()),
               static_cast<std::streamsize>(wave.size()));
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
  }
  void TearDown() override {
    SetDebugOutputSink({});
    data_ = SpriteFileData();  // textures and sounds go back before their owners
    std::filesystem::remove_all(folder_);
    std::filesystem::remove(soundPath_);
    // The device goes after data_ has given its textures back.
    D3D_DestroyApplication();
    SoundFixture::TearDown();
  }

  // Makes an opaque white image of four bytes a pixel, so a row takes width * 4 bytes.
  static void WritePng(const std::filesystem::path& path, uint32_t width, uint32_t height) {
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0xFF);
    std::vector<uint8_t> file;
    ASSERT_TRUE(EncodeImageFile(D3DXIFF_PNG, pixels.data(), width, height, width * 4, true, &file));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
  }

  // Loads the case as "SpriteLoaderTest\<name>.spr" beside the program.
  bool Load(const std::string& name) {
    // The case is copied beside the images because texture names are looked up from the sprite
    // file's own folder.
    std::filesystem::copy_file(std::string(SPRITE_CASES_DIR) + "/" + name + ".spr",
                               folder_ / (name + ".spr"),
                               std::filesystem::copy_options::overwrite_existing);
    const std::string path = platform::ToGamePath((folder_ / (name + ".spr")).string());
    return LoadSpriteFile(path.c_str(), &data_);
  }

  std::filesystem::path folder_;
  std::filesystem::path soundPath_;
  SpriteFileData data_;
  std::string log_;
};

TEST_F(SpriteFileLoader, TexturesComeFromTheSpriteFolderAndSoundsFromTheSoundFolder) {
  ASSERT_TRUE(Load("loader")) << log_;
  ASSERT_EQ(data_.textures.size(), 2u);
  ASSERT_NE(data_.textures[0].texture, nullptr);
  ASSERT_NE(data_.textures[1].texture, nullptr);
  EXPECT_EQ(data_.textures[0].texture->sourceWidth, 8u);
  EXPECT_EQ(data_.textures[1].texture->sourceWidth, 4u);
  // The blend mode is read from the sprite file, not from the image.
  EXPECT_EQ(data_.textures[0].blendMode, 2);

  // The sound that loads is sound 0; the missing one leaves no word.
  ASSERT_EQ(data_.sounds.size(), 1u);
  EXPECT_EQ(data_.sounds[0]->creationFlags & kSpriteSoundFlags, kSpriteSoundFlags);
  // An animation's words begin at codeStart within the shared block, and this copy runs to the
  // block's end. They read: list, frame 1, sound 0, frame 2, end of list, end.
  const std::vector<uint16_t> code(data_.animationBlock.begin() + data_.animations.at(0).codeStart,
                                   data_.animationBlock.end());
  EXPECT_EQ(code, (std::vector<uint16_t>{kSpriteCodeFrameList, 1, kSpriteCodeSound, 0, 2,
                                         kSpriteCodeListEnd, kSpriteCodeEnd}));
}

// A missing texture fails the whole load, unlike a missing sound, which is skipped. The log must
// give both the reason and the file.
TEST_F(SpriteFileLoader, ATextureThatDoesNotLoadRefusesTheFile) {
  EXPECT_FALSE(Load("loader_missing_texture"));
  EXPECT_NE(log_.find("SpriteResource::Load: a texture that cannot be loaded"), std::string::npos)
      << log_;
  EXPECT_NE(log_.find("loader_missing_texture.spr"), std::string::npos) << log_;
}

TEST_F(SpriteFileLoader, SixtyFourSoundsAtMostAndOnlyRelativeNames) {
  std::vector<SpriteSoundRef> sounds;
  // The same name is loaded each time and still gets a new index, so repeated names count toward
  // the limit.
  for (int32_t i = 0; i < kSpriteMaxSounds; ++i) ASSERT_EQ(LoadSpriteSound(kSound, &sounds), i);
  EXPECT_EQ(LoadSpriteSound(kSound, &sounds), -1);
  // A full list would refuse any name, so it is emptied to leave the name as the only reason for
  // -1.
  sounds.clear();

  for (const char* name : {"..\\sound\\x", "Z:\\x", "\\x", "a:b"}) {
    // Clearing the log makes each name produce its own refusal, not pass on the message of the one
    // before.
    log_.clear();
    EXPECT_EQ(LoadSpriteSound(name, &sounds), -1) << name;
    EXPECT_NE(log_.find("not relative"), std::string::npos) << name << ": " << log_;
  }
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
