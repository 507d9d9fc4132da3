// The launcher's news page: the information server's top page, or the local "index.html", shown as
// plain text. The server is asked only when the page is on a display, by a worker whose text reaches
// the page through the message queue.
#include <cctype>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/path_table.h"
#include "core/settings.h"
#include "core/whole_file.h"
#include "online/server_requests.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/messages.h"
#include "platform/wininet/wininet.h"
#include "shell/launcher/launcher.h"
#include "shell/launcher/launcher_login.h"
#include "shell/settings_dialog/settings_dialog_pages.h"

namespace {

constexpr int kIdNewsText = 1000;
constexpr UINT kMsgNewsText = WM_APP + 0x22;
constexpr uint32_t kNewsLimit = 64 * 1024;

struct NewsFetch {
  std::mutex mutex;
  HWND target = nullptr;  // the page while it lives
  bool replied = false;
  std::string text;
};

std::shared_ptr<NewsFetch> currentNews;  // main thread only

// Workers still asking when the program ends are stopped and joined.
struct NewsWorkers {
  std::mutex mutex;
  std::vector<std::thread> threads;
  ~NewsWorkers() {
    InternetCancelRequests();
    for (std::thread& thread : threads) {
      if (thread.joinable()) thread.join();
    }
  }
};
NewsWorkers& Workers() {
  static NewsWorkers workers;
  return workers;
}

bool StartsWithAt(const std::string& html, size_t at, const char* word) {
  for (size_t i = 0; word[i]; ++i) {
    if (at + i >= html.size() || std::tolower(static_cast<unsigned char>(html[at + i])) != word[i])
      return false;
  }
  return true;
}

// Tags are dropped (line and paragraph ends become new lines) and the common entities decoded.
// '<' and '&' are never the second byte of a double-byte character, so the bytes can be walked.
std::string PlainText(const std::string& html) {
  static const struct {
    const char* entity;
    char byte;
  } kEntities[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&nbsp;", ' '}};
  std::string text;
  for (size_t i = 0; i < html.size(); ++i) {
    if (html[i] == '<') {
      if (StartsWithAt(html, i, "<br") || StartsWithAt(html, i, "</p") ||
          StartsWithAt(html, i, "</div"))
        text += "\r\n";
      const size_t end = html.find('>', i);
      if (end == std::string::npos) break;
      i = end;
      continue;
    }
    bool decoded = false;
    for (const auto& e : kEntities) {
      if (html[i] == '&' && StartsWithAt(html, i, e.entity)) {
        text += e.byte;
        i += std::char_traits<char>::length(e.entity) - 1;
        decoded = true;
        break;
      }
    }
    if (!decoded) text += html[i];
  }
  return text;
}

std::string LocalPage() {
  const char* path = BuildPath(PathKey::kDocument, "index.html");
  if (!path) return {};
  uint32_t size = 0;
  const FileBlock bytes = ReadWholeFile(kNewsLimit, path, &size);
  if (!bytes) return {};
  return std::string(reinterpret_cast<const char*>(bytes.get()), size);
}

void FetchNews(std::shared_ptr<NewsFetch> fetch) {
  std::string reply(kNewsLimit + 1, '\0');
  uint32_t count = 0;
  // The news never carries the account.
  const bool replied = online::ServerGetTopPage(reply.data(), kNewsLimit, &count);
  reply.resize(count);
  HWND target = nullptr;
  {
    std::lock_guard lock(fetch->mutex);
    fetch->replied = replied;
    fetch->text = std::move(reply);
    target = fetch->target;
  }
  if (target) PostMessageA(target, kMsgNewsText, 0, 0);
}

void ShowText(HWND page, const std::string& text) {
  SetDlgItemTextA(page, kIdNewsText, text.c_str());
}

void InitNews(HWND page) {
  PlacePage(page);
  if (Settings.ConnectNetwork == 0 || DialogsHeadless()) {
    ShowText(page, PlainText(LocalPage()));
    return;
  }
  currentNews = std::make_shared<NewsFetch>();
  currentNews->target = page;
  NewsWorkers& workers = Workers();
  std::lock_guard lock(workers.mutex);
  workers.threads.emplace_back(FetchNews, currentNews);
}

void OnNewsText(HWND page) {
  if (!currentNews) return;
  std::string text;
  bool replied = false;
  {
    std::lock_guard lock(currentNews->mutex);
    replied = currentNews->replied;
    text = std::move(currentNews->text);
  }
  // The player chose to go online: a server that did not answer is said so, not taken for the
  // offline page.
  ShowText(page, replied ? PlainText(text) : std::string(LoginUnreachedText()));
}

void CloseNews() {
  const std::shared_ptr<NewsFetch> fetch = std::move(currentNews);
  currentNews = nullptr;
  if (!fetch) return;
  std::lock_guard lock(fetch->mutex);
  fetch->target = nullptr;
}

}  // namespace

INT_PTR NewsPageProc(HWND page, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: InitNews(page); return TRUE;
    case kMsgNewsText: OnNewsText(page); return TRUE;
    case WM_DESTROY: CloseNews(); return TRUE;
    default: return FALSE;
  }
}
