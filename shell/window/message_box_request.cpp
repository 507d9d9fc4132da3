// The message-box request 0x411: a box shown inside the GDI mode whose expected answer closes the
// game, and the screen-mode failure request the frame loop posts.
#include <memory>

#include "platform/text/sjis_text.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "shell/frame_loop.h"
#include "shell/window/main_window.h"

void ShowMessageBoxRequest(MessageBoxRequest* raw) {
  std::unique_ptr<MessageBoxRequest> request(raw);
  if (!request) return;
  SetGdiMode(1);
  const int answer =
      MessageBoxA(request->owner, request->text.c_str(), request->caption.c_str(), request->type);
  SetGdiMode(0);
  if (answer == request->expected) PostMessageA(MainWindow, kMsgClose, 0, 0);
}

void PostScreenModeFailure() {
  auto request = std::make_unique<MessageBoxRequest>();
  request->owner = MainWindow;
  request->text = SjisText(
      "\u3000画面モードの切換に失敗しました。\n\u3000未対応の解像度である可能性があります。\n\n"
      "\u3000\u3000はい\t元の解像度でゲームを再開します。\n\u3000\u3000いいえ\tゲームを終了します"
      "。");
  request->caption = SjisText("エラー");
  request->type = MB_YESNO;
  request->expected = IDNO;
  if (PostMessageA(MainWindow, kMsgMessageBox, 0, reinterpret_cast<LPARAM>(request.get())))
    request.release();
}
