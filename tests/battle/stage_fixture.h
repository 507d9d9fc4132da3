// What the stage tests share: a battle on the headless device with the sample game's tables and
// player data mounted from the built sample pack, a seeded generator, the log captured, small
// battle fields written as side documents, and stage files written record by record.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "battle/mode/battle_system.h"
#include "core/log.h"
#include "core/random.h"
#include "platform/win32/debug_output.h"
#include "script/script_vars.h"
#include "tests/battle/sample_battle_fixture.h"
#include "tests/battle/side_documents.h"

namespace stage_test {

using orvane::point_t;
using orvane::stageinf_t;
using orvane::battle::system_t;

// A record of the command with arguments a0.. and the name; everything else 0.
inline stageinf_t Record(int32_t command, std::vector<int32_t> args = {}, const char* name = "") {
  stageinf_t record;
  std::memset(&record, 0, sizeof record);
  record.command = command;
  int32_t* slots[] = {&record.a0, &record.a1, &record.a2, &record.a3, &record.a4, &record.a5};
  for (size_t i = 0; i < args.size() && i < 6; ++i) *slots[i] = args[i];
  std::strncpy(record.name, name, sizeof record.name - 1);
  return record;
}

// Writes a payload float at its record offset (52 x, 56 y, 60 z).
inline void SetPayloadFloat(stageinf_t& record, size_t offset, float value) {
  std::memcpy(record.payload + (offset - orvane::kPayloadOffset), &value, sizeof value);
}

// Writes "data\btl%05d.dat" from the records and `extra` bytes after them.
inline void WriteStage(int32_t stage, const std::vector<stageinf_t>& records, size_t extra = 0) {
  std::string bytes(reinterpret_cast<const char*>(records.data()),
                    records.size() * sizeof(stageinf_t));
  bytes.append(extra, '\x7f');
  char name[32];
  std::snprintf(name, sizeof name, "data\\btl%05d.dat", stage);
  battle_test::WriteGameFile(name, bytes);
}

// A battle field's side document: cells 1 to 10 open, with the given battle sections.
inline void WriteField(
    const std::string& name,
    std::initializer_list<std::pair<std::string, battle_test::value_t>> sections = {}) {
  battle_test::value_t document = battle_test::Document(sections);
  battle_test::value_t range = battle_test::Numbers({0, 0, 25, 25});
  document.set_member("range", range);
  battle_test::WriteSideDocument(name, document);
}

class StageFixture : public battle_test::SampleBattleFixture {
 protected:
  void SetUp() override {
    SampleBattleFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SetScriptVar("ContinueFlag", 0);
    SetDebugOutputSink([this](std::string_view text) { log_ += text; });
    LogEnabled = 1;
    GetRandomState() = kSeed;
    battle_ = new system_t("battle_test");
  }
  void TearDown() override {
    delete battle_;
    SetDebugOutputSink({});
    SampleBattleFixture::TearDown();
  }

  static constexpr RandomState kSeed{123456789, 362436069, 521288629, 88675123};

  // Runs the stage; the failure's text, or "" when it loaded.
  std::string Load(int32_t stage) {
    try {
      battle_->load_stage(stage);
      return "";
    } catch (const std::exception& error) {
      return error.what();
    }
  }
  size_t LogCount(const std::string& text) const {
    size_t count = 0;
    for (size_t at = log_.find(text); at != std::string::npos; at = log_.find(text, at + 1))
      ++count;
    return count;
  }

  system_t* battle_ = nullptr;
  std::string log_;
};

}  // namespace stage_test
