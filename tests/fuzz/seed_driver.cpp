// The main of a harness in the test build: gives the harness the empty input and then every file of
// its seed folder, tests/fuzz/seeds/<program name>/ (or of the files and folders named on the
// command line), once, in name order, so that ctest compiles, links and runs every harness without
// the fuzzer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// A harness may set up once before its first input, as the fuzzer lets it.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

// As the fuzzer does, an empty input comes with a valid pointer.
void run_bytes(const std::vector<uint8_t>& bytes) {
  static const uint8_t kNoBytes[1] = {};
  LLVMFuzzerTestOneInput(bytes.empty() ? kNoBytes : bytes.data(), bytes.size());
}

std::vector<std::filesystem::path> input_files(const std::filesystem::path& named) {
  std::error_code error;
  if (!std::filesystem::is_directory(named, error)) return {named};
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(named, error))
    if (entry.is_regular_file()) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

bool run_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "seed driver: %s cannot be read\n", file.c_str());
    return false;
  }
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::fprintf(stderr, "seed driver: %s (%zu bytes)\n", file.c_str(), bytes.size());
  run_bytes(bytes);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<std::filesystem::path> named(argv + 1, argv + argc);
  const std::filesystem::path seeds =
      std::filesystem::path(CORVALIS_SEEDS_ROOT) / std::filesystem::path(argv[0]).filename();
  std::error_code error;
  // A harness without seeds runs the empty input alone.
  if (named.empty() && std::filesystem::is_directory(seeds, error)) named.push_back(seeds);
  run_bytes({});
  bool all_read = true;
  for (const auto& path : named)
    for (const auto& file : input_files(path)) all_read = run_file(file) && all_read;
  return all_read ? 0 : 1;
}
