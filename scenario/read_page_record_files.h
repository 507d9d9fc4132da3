// The file forms of the read-page record (save 900) and the chosen-choice record (save 901): a
// little-endian entry count, then per entry its zero-terminated script key and its data.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Page p of a script is bit p % 8 of byte p / 8, least significant bit first.
struct ReadPageEntry {
  std::string key;
  std::vector<uint8_t> bits;
};

// One list of answer codes per choice id, in the order they were chosen.
struct ChosenChoiceEntry {
  std::string key;
  std::vector<std::vector<int32_t>> lists;
};

// The entries of the file's bytes. A file that ends inside an entry keeps the entries before it
// and logs one line naming the file; empty bytes are an empty record.
std::vector<ReadPageEntry> ParseReadPageFile(const uint8_t* data, size_t size,
                                             const char* fileName);
std::vector<ChosenChoiceEntry> ParseChosenChoiceFile(const uint8_t* data, size_t size,
                                                     const char* fileName);

std::vector<uint8_t> SerializeReadPageFile(const std::vector<ReadPageEntry>& entries);
std::vector<uint8_t> SerializeChosenChoiceFile(const std::vector<ChosenChoiceEntry>& entries);
