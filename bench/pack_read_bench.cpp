// Reads every file of a generated 100 MB pack through ReadWholeFile and inflates the same streams
// with zlib directly in the same run, printing both rates and how far the pack path stays behind.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/fs/paths.h"
#include "shell/core/pack.h"
#include "shell/core/whole_file.h"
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
  static const char* const kWords[] = {"local", "function", "return", "end", "_face", "_msg", "if", "then",
                                       "item", "enemy", "count", "mesh", "frame", "true", "false", "nil"};
  std::string text;
  text.reserve(size + 128);
  char line[128];
  const uint32_t kind = random.Below(3);
  while (text.size() < size) {
    int n = 0;
    if (kind == 0) {
      n = snprintf(line, sizeof line, "  %s %s_%u = %u -- %s\n", kWords[random.Below(16)], kWords[random.Below(16)],
                   random.Below(100), random.Below(10000), kWords[random.Below(16)]);
    } else if (kind == 1) {
      n = snprintf(line, sizeof line, "%u,%u,%s_%03u,%u.%02u\n", random.Below(5000), random.Below(99),
                   kWords[random.Below(16)], random.Below(1000), random.Below(100), random.Below(100));
    } else {
      n = snprintf(line, sizeof line, "  %d.%06u;%d.%06u;%d.%06u;,\n", static_cast<int>(random.Below(20)) - 10,
                   random.Below(1000000), static_cast<int>(random.Below(20)) - 10, random.Below(1000000),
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

void BM_ReadWholeFile(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& path : g_corpus.paths) {
      uint32_t size = 0;
      FileBlock block = ReadWholeFile(0, path.c_str(), &size);
      benchmark::DoNotOptimize(block.get());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_corpus.total));
}

// The lookup in front of each read: the disk miss beside the program, then the pack's entry.
void BM_FileExists(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& path : g_corpus.paths) benchmark::DoNotOptimize(FileExists(nullptr, path.c_str(), nullptr));
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * g_corpus.paths.size()));
}

// Inflates one stream into the buffer; the number of bytes it gave.
uint32_t InflateStream(z_stream& stream, const std::string& packed, unsigned char* out, uint32_t size) {
  inflateReset(&stream);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  stream.avail_in = static_cast<uInt>(packed.size());
  stream.next_out = out;
  stream.avail_out = size;
  inflate(&stream, Z_FINISH);
  return size - stream.avail_out;
}

// The pack alone, without the disk lookup and the allocation in front of it.
void BM_PackRead(benchmark::State& state) {
  std::vector<unsigned char> out(g_corpus.largest);
  for (auto _ : state) {
    for (size_t i = 0; i < g_corpus.paths.size(); ++i) {
      uint32_t count = 0;
      ThePack().Read(g_corpus.paths[i].c_str(), out.data(), g_corpus.sizes[i], &count);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_corpus.total));
}

void BM_RawInflate(benchmark::State& state) {
  std::vector<unsigned char> out(g_corpus.largest);
  z_stream stream{};
  inflateInit2(&stream, -15);
  for (auto _ : state) {
    for (size_t i = 0; i < g_corpus.streams.size(); ++i) {
      benchmark::DoNotOptimize(InflateStream(stream, g_corpus.streams[i], out.data(), g_corpus.sizes[i]));
    }
  }
  inflateEnd(&stream);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_corpus.total));
}

BENCHMARK(BM_ReadWholeFile)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_PackRead)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_RawInflate)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_FileExists)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Keeps each benchmark's rate for the summary.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const auto rate = run.counters.find("bytes_per_second");
      if (rate != run.counters.end()) rates[run.run_name.function_name] = rate->second.value;
      const auto items = run.counters.find("items_per_second");
      if (items != run.counters.end()) rates[run.run_name.function_name] = items->second.value;
    }
  }
  std::map<std::string, double> rates;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::string program = platform::GetModuleFileName();
  const std::string volume = program.substr(0, program.rfind('\\') + 1) + "pack_read_bench.pak";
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
  std::vector<unsigned char> out(g_corpus.largest);
  z_stream stream{};
  inflateInit2(&stream, -15);
  for (size_t i = 0; i < g_corpus.paths.size(); ++i) {
    uint32_t size = 0;
    const FileBlock block = ReadWholeFile(0, g_corpus.paths[i].c_str(), &size);
    const uint32_t inflated = InflateStream(stream, g_corpus.streams[i], out.data(), g_corpus.sizes[i]);
    if (!block || size != g_corpus.sizes[i] || inflated != size || memcmp(block.get(), out.data(), size) != 0) {
      fprintf(stderr, "cannot read %s\n", g_corpus.paths[i].c_str());
      return 1;
    }
  }
  inflateEnd(&stream);
  printf("pack: %zu files, %.1f MB unpacked, %.1f MB packed\n", g_corpus.paths.size(), g_corpus.total / 1e6,
         [] {
           uint64_t packed = 0;
           for (const std::string& stream : g_corpus.streams) packed += stream.size();
           return packed / 1e6;
         }());

  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const double whole = reporter.rates["BM_ReadWholeFile"] / 1e6;
  const double pack = reporter.rates["BM_PackRead"] / 1e6;
  const double raw = reporter.rates["BM_RawInflate"] / 1e6;
  if (whole > 0 && raw > 0) {
    printf("ReadWholeFile %.1f MB/s, pack Read %.1f MB/s, raw inflate %.1f MB/s\n", whole, pack, raw);
    printf("ReadWholeFile / raw inflate = %.3f (%.1f %% slower)\n", whole / raw, (1 - whole / raw) * 100);
    printf("one lookup (disk miss, then pack) %.2f us\n", 1e6 / reporter.rates["BM_FileExists"]);
  }
  ThePack().UnmountAll();
  return 0;
}
