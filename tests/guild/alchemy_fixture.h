// The studio furnished directly with placed records, alchemy rows written by the test, the
// difficulty and the shared generator set and put back.
#pragma once

#include <vector>

#include "core/random.h"
#include "gamedata/guild_tables.h"
#include "script/script_vars.h"
#include "tests/guild/housing_fixture.h"

namespace housing_test {

inline uint32_t Key(int16_t number, int8_t style = 0) {
  return orvane::item_id{number, style, 0}.bits();
}

class AlchemyTest : public HousingTest {
 protected:
  void SetUp() override {
    HousingTest::SetUp();
    saved_random_ = GetRandomState();
    orvane::guild_alchemy.rows.clear();
    SetScriptVar("Difficulty", 0);
  }
  void TearDown() override {
    SetScriptVar("Difficulty", 0);
    GetRandomState() = saved_random_;
    HousingTest::TearDown();
  }
  void AddAlchemy(int16_t item, double success, double rare, int32_t kind, double influence) {
    orvane::guild_alchemy.rows.push_back(
        {orvane::item_id{item, 0, 0}, success, rare, kind, influence});
  }
  // The studio (tag 1) holding objects of these item keys, the garden holding the others.
  void Furnish(const std::vector<uint32_t>& studio, const std::vector<uint32_t>& garden = {}) {
    pellix::TheGuild().maps = {MapOf(pellix::kStudioTag, studio, 10),
                               MapOf(pellix::kGardenTag, garden, 50)};
  }

 private:
  static pellix::MapData MapOf(int32_t tag, const std::vector<uint32_t>& keys, int32_t firstTag) {
    pellix::MapData map;
    map.record.mapTag = tag;
    for (uint32_t key : keys) {
      pellix::ObjData object{};
      object.tag = firstTag++;
      object.fixtureId = static_cast<int32_t>(key);
      map.objects.push_back(object);
    }
    return map;
  }
  RandomState saved_random_{};
};

}  // namespace housing_test
