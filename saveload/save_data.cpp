// The one current save data of the program.
#include "saveload/save_data.h"

#include <utility>

SaveData& CurrentSaveData() {
  static SaveData current;
  return current;
}

void AdoptSaveData(SaveData save) { CurrentSaveData() = std::move(save); }

const SavePointHeader& CurrentSavePoint() {
  static SavePointHeader point;
  const SaveHeader& header = CurrentSaveData().header;
  point.label = HeaderText(header.label);
  point.size = header.size;
  point.version = header.version;
  point.scriptFile = HeaderText(header.script);
  point.caption = HeaderText(header.title);
  return point;
}
