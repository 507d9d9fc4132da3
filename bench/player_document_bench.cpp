// Writing the player-data document of a full player (2,000 stock entries, 300 titles, 13 screen
// documents), which every screen change captures again, against encoding an equal value tree with
// the codec alone. Prints the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/best_ratio.h"
#include "gamedata/player/player_document.h"

namespace {

using namespace orvane;
using namespace orvane::usual;

// With groups = 6, as FullPlayer passes, the dialog object holds eight members: the two selections
// and group0_tab to group5_tab, whose values cycle through 0, 1, 2.
j2b::value_t ScreenDocument(int32_t groups) {
  j2b::object_t dialog;
  dialog.get_or_insert("select_group").set_int(1);
  dialog.get_or_insert("select_tab").set_int(2);
  for (int32_t group = 0; group < groups; ++group) {
    dialog.get_or_insert("group" + std::to_string(group) + "_tab").set_int(group % 3);
  }
  j2b::object_t members;
  members.get_or_insert("dialog").take_object(dialog);
  j2b::value_t document;
  document.take_object(members);
  return document;
}

std::shared_ptr<user_t> FullPlayer() {
  auto user = std::make_shared<user_t>();
  // The size is tested once per number, after both styles are in, so number runs from 1 to 1000
  // and the loop stops at exactly 2,000 entries.
  for (int16_t number = 1; user->items.size() < 2000; ++number) {
    for (int8_t style = 0; style < 2; ++style) {
      user->items[item_id{number, style, 0}] = {number,     number, {0, 1, 0}, {0, 0, number, 0},
                                                style == 1, true};
    }
  }
  for (uint32_t title = 1; title <= 300; ++title) user->titles.push_back(title);
  for (uint32_t set = 0; set < 10; ++set) user->mysets[set] = {1, 2, 3, 4};
  for (int32_t type = 0; type < MENUTYPE_Max; ++type) {
    user->dialog_documents[type] = std::make_shared<j2b::value_t>(ScreenDocument(6));
    user->dialog_states[type] = {false, {type, 1, 0, 0}};
  }
  for (int32_t race = 100; race < 200; ++race) user->battle_totals.enemies[race] = 5;
  return user;
}

// The buffer starts empty on each call, so its growth is part of the time, as it is in EncodeTree.
size_t WriteDocument() {
  std::vector<unsigned char> out;
  serialize_users(out);
  return out.size();
}

// The bytes 1 and 2 put around the tree count toward the size that main compares with
// WriteDocument's.
size_t EncodeTree(const j2b::value_t& tree) {
  std::vector<unsigned char> out{1};
  tree.write_binary(out);
  out.push_back(2);
  return out.size();
}

}  // namespace

int main(int argc, char** argv) {
  // The player must be in users() first: the tree is made from users().back(), and WriteDocument
  // passes serialize_users no player of its own.
  users().push_back(FullPlayer());
  j2b::array_t players;
  players.push_back(serialize(*users().back()));
  j2b::object_t root;
  root.get_or_insert("users").take_array(players);
  j2b::value_t tree;
  tree.take_object(root);
  // Only the sizes are compared, and a difference is printed without stopping the run.
  if (WriteDocument() != EncodeTree(tree)) std::printf("the two documents differ in size\n");

  std::printf("player document written / equal tree encoded, time: %.2f (goal 1.5 or less)\n",
              BestRatio(WriteDocument, [&] { return EncodeTree(tree); }));
  benchmark::Initialize(&argc, argv);
  benchmark::Shutdown();
  return 0;
}
