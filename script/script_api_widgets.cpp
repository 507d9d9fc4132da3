// The widget script functions: the frame images of the older windows (the choice window's frame).
// Their bodies are the widget toolkit's, reached through its table.

#include "core/log.h"
#include "core/path_table.h"
#include "script/script_api.h"
#include "script/script_binder.h"
#include "services/widget_toolkit.h"

namespace {

// A frame name from a script stays under the interface image folder: no "..", no drive, no ':'
// and no leading separator.
bool IsFrameNameAcceptable(const char* name) {
  const bool acceptable = name != nullptr && *name != 0 && IsRelativeDataName(name);
  if (!acceptable) LogPrintf("_SetMenuDefaultFrame: name refused. %s", name ? name : "");
  return acceptable;
}

void SetMenuDefaultFrame(const char* name) {
  if (!IsFrameNameAcceptable(name)) return;
  if (const char* path = BuildPath(PathKey::kBitmap, name))
    WidgetToolkitServices().LoadUiFrameImages(path);
}

constexpr ScriptRow kScriptApiWidgetsFunctions[] = {
    ScriptFunction<"_SetMenuDefaultFrame", SetMenuDefaultFrame>,
};

}  // namespace

std::span<const ScriptRow> WidgetFunctionRows() { return kScriptApiWidgetsFunctions; }
