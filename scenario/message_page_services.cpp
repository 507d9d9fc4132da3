// The message entries of the scenario's service table, which the script functions reach.
#include "scenario/message_page_length.h"
#include "scenario/message_page_style.h"
#include "scenario/message_text.h"
#include "services/scenario.h"

// Fills the message entries of the scenario service table with the queueing, page-closing, styling
// and measuring functions. The entries only store function pointers, so no message state changes
// until one is called.
void InstallMessageTextServices() {
  scenario_services& t = ScenarioServices();
  t.QueueMessageText = PushMessageText;
  t.CloseMessagePage = ShowPage;
  t.SetSpeakerName = SetSpeakerName;
  t.SetMessageFont = SetMessageFont;
  t.SetMessageFrame = SetMessageFrame;
  t.GetTextColumns = GetTextColumns;
  // Null is measured as an empty string, so GetMessageLength gets a valid pointer.
  t.MeasureMessageText = [](const char* text) {
    return GetMessageLength(text != nullptr ? text : "");
  };
  t.SetTextDrawTime = SetTextDrawTime;
  t.SetTextDrawPoint = SetTextDrawPoint;
  t.SetTextColumns = SetTextColumns;
  t.GetTextFontSizeBase = GetTextFontSizeBase;
  t.GetTextHeightBase = GetTextHeightBase;
  t.GetTextFontSize = GetTextFontSize;
  t.GetTextHeight = GetTextHeight;
}
