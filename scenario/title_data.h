// The title screen's and the gallery's data: the entry names, hover balloons and page counts read
// from "tiName.dat", "tiBalloon.dat" and "tiPage.dat", the unlock byte of each entry, the names
// seen so far, and the pages of the entry the title script addresses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TitleData {
  // Entry i's name: one to eight alternatives joined by "+"; "*" first marks a placeholder.
  std::vector<std::string> names;
  std::vector<std::string> balloons;  // "*" first: no balloon
  std::vector<int32_t> pageCounts;    // -1: no pages; as many as there are names
  std::vector<int32_t> currentPages;  // 1-based; -1 before it is set
  std::vector<uint8_t> flags;         // bit k: alternative k unlocked
  std::string seenNames;              // the names that set a bit, each with its zero, in order
  std::string flagFilePath;
  int32_t currentEntry = -1;  // the entry the page operations address; -1 none
};

extern TitleData TheTitleData;

// Start-up: the three data files, then the gallery flag file; each failure is logged. True when
// all four were read.
bool LoadTitleData();
// Program end: everything emptied.
void ClearTitleData();

// "tiName.dat" and "tiBalloon.dat": 64-byte records, each a zero-terminated string; none when the
// block is shorter than one record.
std::optional<std::vector<std::string>> ReadTitleRecords(const uint8_t* data, size_t size);
// "tiPage.dat": little-endian 32-bit counts; none when shorter than one.
std::optional<std::vector<int32_t>> ReadTitlePages(const uint8_t* data, size_t size);

// The pages of the current entry.
void SetTitleMode(int32_t index);
int32_t GetTitleMode();
void SetCurrentItemPageMax(int32_t count);
void SetCurrentItemPage(int32_t page);
int32_t GetTitlePage();  // -1 without a current entry or page
// One page on (+1) or back (-1), wrapping within 1 to the page count.
void StepTitlePage(int32_t step);

struct scenario_services;
// The title data's and the gallery flags' entries of the scenario's service table.
void InstallTitleServices(scenario_services& services);
