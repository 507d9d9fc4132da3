// What the settings pages' tests share: a page made headless from its template, the stored DWORD of
// a setting, the text of a control, and the message boxes answered Yes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "core/settings_store.h"
#include "platform/win32/dialog.h"
#include "platform/win32/dialog_hooks.h"
#include "platform/win32/window.h"
#include "shell/settings_dialog/settings_dialog.h"

namespace settings_page_test {

// The stored DWORD, or -12345 when there is none.
inline int32_t Stored(const char* section, const char* name) {
  int32_t value = -12345;
  if (!RegReadValue(section, name, &value, sizeof value)) return -12345;
  return value;
}

inline std::string Text(HWND page, int id) {
  char text[512];
  GetDlgItemTextA(page, id, text, sizeof text);
  return text;
}

class PageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ForceHeadlessDialogs(true);
    RegisterSettingsDialogTemplates();
    Settings = MainSettings{};
    SetMessageBoxHook([](const char*, const char*, UINT) { return IDYES; });
  }
  void TearDown() override {
    if (page_ && IsWindow(page_)) DestroyWindow(page_);
    SetMessageBoxHook(nullptr);
  }
  HWND Open(int templateId, DLGPROC proc) {
    page_ = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(templateId), nullptr, proc, 0);
    return page_;
  }
  void Close() {
    DestroyWindow(page_);
    page_ = nullptr;
  }
  HWND Item(int id) { return GetDlgItem(page_, id); }
  HWND page_ = nullptr;
};

}  // namespace settings_page_test
