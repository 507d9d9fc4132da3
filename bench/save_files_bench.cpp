// Save files: filling the slot table from 110 saves of 200 KB images against inflating the same
// files with zlib alone, and writing one save against deflating its image alone, the file's sync
// and rename timed apart. Prints the ratios.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "bench/best_ratio.h"
#include "bench/private_home.h"
#include "core/zblock.h"
#include "platform/fs/file.h"
#include "platform/fs/paths.h"
#include "saveload/save_data.h"
#include "saveload/save_file.h"
#include "saveload/save_write.h"
#include "saveload/slot_files.h"
#include "saveload/slot_table.h"

namespace {

constexpr size_t kImageBytes = 200 * 1024;

// A body that compresses about as well as saved variables and documents do.
SaveData MakeSave(uint32_t seed) {
  // The seed fixes the bytes, so a slot's save has the same body in every run while different
  // slots get different ones.
  std::mt19937 random(seed);
  SaveData save;
  save.header = EmptySlotHeader();
  SetHeaderText(save.header.label, "bench");
  // Leaves room for the header and 8 more bytes within kImageBytes, which is also the size of the
  // buffer InflateFiles inflates into.
  save.body.resize(kImageBytes - kSaveHeaderSize - 8);
  // Sixteen equally likely letters carry 4 bits each, so deflate can bring the body down to about
  // half its size.
  for (uint8_t& byte : save.body) byte = static_cast<uint8_t>("ABCDEFGH01234567"[random() % 16]);
  return save;
}

std::vector<uint8_t> ReadDisk(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Forgetting the table first makes every timed call start without the headers loaded by the call
// before. The result is 1 when slot 109, the last of the 110, was found.
size_t FillSlotTable() {
  ForgetSlotTable();
  LoadSlotHeaders();
  return SlotTable()[109].exists ? 1 : 0;
}

// Every slot file read and inflated by zlib into a buffer of the image's size.
size_t InflateFiles(const std::vector<std::string>& files) {
  size_t total = 0;
  std::vector<uint8_t> image(kImageBytes);
  for (const std::string& file : files) {
    const std::vector<uint8_t> block = ReadDisk(file);
    z_stream z{};
    // Negative window bits select a raw deflate stream, with no zlib header or checksum, and a 32
    // KB window. The block's own header is skipped by starting kZfHeaderSize bytes in.
    inflateInit2(&z, -15);
    z.next_in = const_cast<Bytef*>(block.data() + kZfHeaderSize);
    z.avail_in = static_cast<uInt>(block.size() - kZfHeaderSize);
    z.next_out = image.data();
    z.avail_out = static_cast<uInt>(image.size());
    // Z_FINISH inflates the stream in one call, which needs an output buffer that holds the whole
    // image.
    inflate(&z, Z_FINISH);
    total += z.total_out;
    inflateEnd(&z);
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  const private_home_t home("save_files_bench");

  std::vector<std::string> diskFiles;
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    WriteSaveFile(SlotSavePath(slot), MakeSave(static_cast<uint32_t>(slot)));
    // ReadDisk opens files directly, so it is given the disk path and not the slot path.
    diskFiles.push_back(platform::ToDiskPath(SlotSavePath(slot)));
  }
  std::printf("slot table filled / zlib inflate of the same files, time: %.2f (goal 1.2 or less)\n",
              BestRatio(
                  FillSlotTable, [&] { return InflateFiles(diskFiles); }, 10));

  // Adopted before the image is built, because BuildSaveImage reads the current save. Seed 1000 is
  // used by none of the slots.
  AdoptSaveData(MakeSave(1000));
  const std::vector<uint8_t> image = BuildSaveImage(CurrentSaveData());
  const auto deflateImage = [&] {
    uint32_t size = 0;
    const FileBlock block = DeflateBlock(Z_DEFAULT_COMPRESSION, image.data(),
                                         static_cast<uint32_t>(image.size()), &size);
    return static_cast<size_t>(size);
  };
  uint32_t blockSize = 0;
  // Compressed once outside the timing, so that writeBlock measures the file work alone.
  const FileBlock block = DeflateBlock(Z_DEFAULT_COMPRESSION, image.data(),
                                       static_cast<uint32_t>(image.size()), &blockSize);
  const std::string other = SlotSavePath(50);
  const auto writeBlock = [&] {
    return platform::WriteFileAtomically(other, block.get(), blockSize) ? size_t{1} : size_t{0};
  };
  const auto saveSlot = [] { return static_cast<size_t>(SaveGameData(40405, false, true)); };
  double save = 1e9, deflated = 1e9, written = 1e9;
  // The three take turns within a round and each keeps its own minimum, so the best times may come
  // from different rounds.
  for (int round = 0; round < 20; ++round) {
    save = std::min(save, SecondsOf(saveSlot));
    deflated = std::min(deflated, SecondsOf(deflateImage));
    written = std::min(written, SecondsOf(writeBlock));
  }
  // For example, a save of 9 ms with 5 ms of file work and a 2 ms deflate gives (9 - 5) / 2 =
  // 2.00, just within the goal.
  std::printf(
      "one save written, its block's write, sync and rename apart / deflate alone, time: "
      "%.2f (goal 2 or less); write, sync and rename %.2f ms\n",
      (save - written) / deflated, written * 1e3);
  benchmark::Initialize(&argc, argv);
  benchmark::Shutdown();
  return 0;
}
