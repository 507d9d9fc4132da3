// The message script functions: the lines and pages of the message window, the speaker name, the
// font and frame, and the text origin, speed, width and sizes. Their bodies are the scenario's,
// reached through its table.
#include "script/script_api.h"
#include "script/script_binder.h"
#include "services/scenario.h"

namespace {

// Lets scripts queue message text, close pages, set the speaker, font and frame, and set or
// measure the text layout. Each lambda forwards its converted arguments to the scenario's table
// and holds no state, so whatever a setter changes lives behind ScenarioServices(). _text, the
// _Get functions and _GetMsgLength return a result to the script; the remaining rows return none.
constexpr ScriptRow kScriptApiMessageFunctions[] = {
    ScriptFunction<"_text",
                   [](const char* text) { return ScenarioServices().QueueMessageText(text); }>,
    ScriptFunction<"_page",
                   [](int32_t page, double seconds, bool mark) {
                     // An int32_t parameter drops the fraction while a double keeps it: _page(2.9,
                     // 0.5, true) arrives as page 2 and 0.5 seconds.
                     ScenarioServices().CloseMessagePage(page, seconds, mark);
                   }>,
    ScriptFunction<"_name", [](const char* name) { ScenarioServices().SetSpeakerName(name); }>,
    ScriptFunction<"_font",
                   [](double scale, bool bold, bool italic, bool underline, bool strikeout,
                      const char* face, int32_t r, int32_t g, int32_t b) {
                     // The order of the arguments is what scripts write, four flags in a row
                     // included, so swapping two of the same type would compile and silently
                     // change every caller. Colour components are not clamped here.
                     ScenarioServices().SetMessageFont(scale, bold, italic, underline, strikeout,
                                                       face, r, g, b);
                   }>,
    ScriptFunction<"_frame",
                   [](const char* image, const char* image2) {
                     // Both names go on as given, and either may be nil in the script, since nil
                     // passes the string check.
                     ScenarioServices().SetMessageFrame(image, image2);
                   }>,
    ScriptFunction<"_SetTextDrawTime",
                   [](double seconds) { ScenarioServices().SetTextDrawTime(seconds); }>,
    ScriptFunction<"_SetTextDrawPoint",
                   [](int32_t x, int32_t y) { ScenarioServices().SetTextDrawPoint(x, y); }>,
    ScriptFunction<"_SetTextColumn",
                   [](int32_t columns) { ScenarioServices().SetTextColumns(columns); }>,
    ScriptFunction<"_GetTextColumn", [] { return ScenarioServices().GetTextColumns(); }>,
    ScriptFunction<"_GetTextFontSizeBase", [] { return ScenarioServices().GetTextFontSizeBase(); }>,
    ScriptFunction<"_GetTextHeightBase", [] { return ScenarioServices().GetTextHeightBase(); }>,
    ScriptFunction<"_GetTextFontSize", [] { return ScenarioServices().GetTextFontSize(); }>,
    ScriptFunction<"_GetTextHeight", [] { return ScenarioServices().GetTextHeight(); }>,
    ScriptFunction<"_GetMsgLength",
                   [](const char* text) { return ScenarioServices().MeasureMessageText(text); }>,
};

}  // namespace

std::span<const ScriptRow> MessageFunctionRows() { return kScriptApiMessageFunctions; }
