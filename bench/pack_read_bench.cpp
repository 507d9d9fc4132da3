// Reads every file of a generated 100 MB pack through ReadWholeFile and decodes the same streams
// with libdeflate alone, in alternating passes, printing the ratio; and counts lookups per second.
#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/pack.h"
#include "core/whole_file.h"
#include "platform/fs/paths.h"
#include "tools/pak/pak_writer.h"

namespace {

constexpr uint64_t kPackBytes = 100ull * 1000 * 1000;
constexpr uint32_t kSmallest = 4 * 1024;
constexpr uint32_t kLargest = 2 * 1024 * 1024;

struct Corpus {
  std::vector<std::string> paths;    // relative game paths, as the game asks for its data
  std::vector<std::string> streams;  // the files' raw deflate streams, exactly as in the pack
  std::vector<uint32_t> sizes;
  uint32_t largest = 0;
  uint64_t total = 0;
};

Corpus g_corpus;

// splitmix64: the same pack on every run.
struct Random {
  uint64_t state;
  uint64_t Next() {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Unit() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() % n); }
};

// Sizes spread evenly on a log scale, so small files are many and big ones carry the bytes.
uint32_t PickSize(Random& random) {
  const double ratio = static_cast<double>(kLargest) / kSmallest;
  return static_cast<uint32_t>(kSmallest * std::pow(ratio, random.Unit()));
}

// Text that compresses as the game's scripts, tables and text meshes do.
std::string MakeText(Random& random, uint32_t size) {
  static const char* const kWords[] = {"local", "function", "return", "end",   "_face", "_msg",
                                       "if",    "then",     "item",   "enemy", "count", "mesh",
                                       "frame", "true",     "false",  "nil"};
  std::string text;
  text.reserve(size + 128);
  char line[128];
  const uint32_t kind = random.Below(3);
  while (text.size() < size) {
    int n = 0;
    if (kind == 0) {
      n = snprintf(line, sizeof line, "  %s %s_%u = %u -- %s\n", kWords[random.Below(16)],
                   kWords[random.Below(16)], random.Below(100), random.Below(10000),
                   kWords[random.Below(16)]);
    } else if (kind == 1) {
      n = snprintf(line, sizeof line, "%u,%u,%s_%03u,%u.%02u\n", random.Below(5000),
                   random.Below(99), kWords[random.Below(16)], random.Below(1000),
                   random.Below(100), random.Below(100));
    } else {
      n = snprintf(line, sizeof line, "  %d.%06u;%d.%06u;%d.%06u;,\n",
                   static_cast<int>(random.Below(20)) - 10, random.Below(1000000),
                   static_cast<int>(random.Below(20)) - 10, random.Below(1000000),
                   static_cast<int>(random.Below(20)) - 10, random.Below(1000000));
    }
    text.append(line, static_cast<size_t>(n));
  }
  text.resize(size);
  return text;
}

// Bytes that are already compressed (pictures, sounds): deflate can only store them.
std::string MakeNoise(Random& random, uint32_t size) {
  std::string bytes(size, '\0');
  for (uint32_t i = 0; i < size; i += 8) {
    const uint64_t value = random.Next();
    memcpy(&bytes[i], &value, std::min<uint32_t>(8, size - i));
  }
  return bytes;
}

uint64_t ReadU64(const std::string& bytes, size_t offset) {
  uint64_t value = 0;
  memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// Builds the volume, writes it beside the program and keeps each file's stream for raw inflate.
bool MakePack(const std::string& volumePath) {
  Random random{20240601};
  std::vector<pak::Entry> files;
  std::vector<std::string> names;
  uint64_t total = 0;
  for (uint32_t i = 0; total < kPackBytes; ++i) {
    const uint32_t size = PickSize(random);
    const bool text = random.Below(10) < 6;
    char name[32];
    snprintf(name, sizeof name, "f%05u%s", i, text ? ".lua" : ".png");
    files.push_back(pak::MakeFile(name, text ? MakeText(random, size) : MakeNoise(random, size)));
    names.push_back(name);
    g_corpus.sizes.push_back(size);
    g_corpus.largest = std::max(g_corpus.largest, size);
    total += size;
  }
  g_corpus.total = total;

  std::string data;
  const std::string toc = pak::BuildToc({pak::MakeFolder("bench", std::move(files))}, 9, &data);
  // The entries follow one another: the folder, then its files in order, each a record and a name.
  size_t offset = kPackEntryRecordSize + sizeof "bench";
  for (const std::string& name : names) {
    const uint64_t dataOffset = ReadU64(toc, offset);
    const uint64_t packedSize = ReadU64(toc, offset + 16);
    g_corpus.streams.push_back(data.substr(dataOffset, packedSize));
    g_corpus.paths.push_back("bench\\" + name);
    offset += kPackEntryRecordSize + name.size() + 1;
  }
  return pak::WriteDiskFile(platform::ToDiskPath(volumePath), pak::WrapToc(toc, 1, data));
}

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// One pass over every file through ReadWholeFile, as the game reads its data.
double TimeWholeFileReads() {
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& path : g_corpus.paths) {
    uint32_t size = 0;
    FileBlock block = ReadWholeFile(0, path.c_str(), &size);
    benchmark::DoNotOptimize(block.get());
  }
  return Seconds(std::chrono::steady_clock::now() - start);
}

// One pass of libdeflate alone over the same streams, already in memory, into one buffer.
double TimeLibdeflate(libdeflate_decompressor* decompressor, std::vector<unsigned char>& out) {
  const auto start = std::chrono::steady_clock::now();
  for (size_t i = 0; i < g_corpus.streams.size(); ++i) {
    const std::string& stream = g_corpus.streams[i];
    benchmark::DoNotOptimize(libdeflate_deflate_decompress(
        decompressor, stream.data(), stream.size(), out.data(), g_corpus.sizes[i], nullptr));
  }
  return Seconds(std::chrono::steady_clock::now() - start);
}

// Whole-file reads against libdeflate in alternating passes (A B A B ...): a busy machine slows
// both sides of a pair alike, so the median ratio of the pairs holds where separate runs would not.
void BM_WholeFileVsLibdeflate(benchmark::State& state) {
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  std::vector<unsigned char> out(g_corpus.largest);
  std::vector<double> ratios;
  double wholeSeconds = 0;
  double libdeflateSeconds = 0;
  for (auto _ : state) {
    const double whole = TimeWholeFileReads();
    const double alone = TimeLibdeflate(decompressor, out);
    ratios.push_back(alone / whole);
    wholeSeconds += whole;
    libdeflateSeconds += alone;
  }
  libdeflate_free_decompressor(decompressor);
  std::sort(ratios.begin(), ratios.end());
  const double bytes =
      static_cast<double>(state.iterations()) * static_cast<double>(g_corpus.total);
  state.counters["whole_MBps"] = bytes / wholeSeconds / 1e6;
  state.counters["libdeflate_MBps"] = bytes / libdeflateSeconds / 1e6;
  state.counters["ratio"] = ratios[ratios.size() / 2];
}

// The lookup in front of each read: the disk miss beside the program, then the pack's entry.
void BM_FileExists(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& path : g_corpus.paths)
      benchmark::DoNotOptimize(FileExists(nullptr, path.c_str(), nullptr));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * g_corpus.paths.size()));
}

BENCHMARK(BM_WholeFileVsLibdeflate)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();
BENCHMARK(BM_FileExists)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Keeps the counters of each benchmark for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      for (const auto& [name, counter] : run.counters) values[name] = counter.value;
    }
  }
  std::map<std::string, double> values;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::string volume = platform::GetProgramFolder() + "pack_read_bench.pak";
  if (!MakePack(volume)) {
    fprintf(stderr, "cannot write %s\n", volume.c_str());
    return 1;
  }
  ManualResetEvent mounted;
  if (!ThePack().Mount(volume.c_str(), &mounted) || !mounted.Wait(INFINITE)) {
    fprintf(stderr, "cannot mount %s (error %u)\n", volume.c_str(), ThePack().LastError());
    return 1;
  }
  // One untimed pass checks every file both ways and warms the lookups and the page cache.
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  std::vector<unsigned char> out(g_corpus.largest);
  for (size_t i = 0; i < g_corpus.paths.size(); ++i) {
    uint32_t size = 0;
    const FileBlock block = ReadWholeFile(0, g_corpus.paths[i].c_str(), &size);
    const std::string& stream = g_corpus.streams[i];
    const bool inflated =
        libdeflate_deflate_decompress(decompressor, stream.data(), stream.size(), out.data(),
                                      g_corpus.sizes[i], nullptr) == LIBDEFLATE_SUCCESS;
    if (!block || size != g_corpus.sizes[i] || !inflated ||
        memcmp(block.get(), out.data(), size) != 0) {
      fprintf(stderr, "cannot read %s\n", g_corpus.paths[i].c_str());
      return 1;
    }
  }
  libdeflate_free_decompressor(decompressor);
  printf("pack: %zu files, %.1f MB unpacked, %.1f MB packed\n", g_corpus.paths.size(),
         g_corpus.total / 1e6, [] {
           uint64_t packed = 0;
           for (const std::string& stream : g_corpus.streams) packed += stream.size();
           return packed / 1e6;
         }());

  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::map<std::string, double>& values = reporter.values;
  if (values.count("ratio")) {
    printf("ReadWholeFile %.1f MB/s, libdeflate alone %.1f MB/s\n", values["whole_MBps"],
           values["libdeflate_MBps"]);
    printf("ReadWholeFile / libdeflate = %.3f (median of A B pairs; goal >= 0.85)\n",
           values["ratio"]);
  }
  if (values.count("items_per_second")) {
    printf("lookups (disk miss, then pack): %.0f per second, %.2f us each\n",
           values["items_per_second"], 1e6 / values["items_per_second"]);
  }
  ThePack().UnmountAll();
  return 0;
}
