// The process stack: an ordered array of process pointers (index 0 the bottom) that holds no
// references; construction appends, destruction removes.
#include "core/process.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Never destroyed, so that a process destroyed during program exit can still leave the stack.
std::vector<CProcess*>& Stack() {
  static auto* stack = new std::vector<CProcess*>;
  return *stack;
}

bool HasName(const CProcess* process, const char* name) { return name && process->name() == name; }

}  // namespace

CProcess::CProcess(const char* name) : name_(name ? name : "") { Stack().push_back(this); }

CProcess::~CProcess() { RemoveProcess(this); }

int32_t CProcess::Update(double) { return 1; }

int32_t CProcess::Draw() { return 1; }

LRESULT CProcess::WndProc(HWND, UINT, WPARAM, LPARAM) { return 1; }

void CProcess::OnRelease() {}

void CProcess::Release() {
  if (--refCount_ <= 0) delete this;
}

bool RemoveProcess(CProcess* process) {
  auto& stack = Stack();
  const auto found = std::find(stack.begin(), stack.end(), process);
  if (found == stack.end()) return false;
  stack.erase(found);
  return true;
}

CProcess* FindProcess(const char* name) {
  const auto& stack = Stack();
  if (!name) return stack.empty() ? nullptr : stack.back();
  const auto found = std::find_if(stack.rbegin(), stack.rend(),
                                  [name](const CProcess* p) { return HasName(p, name); });
  return found == stack.rend() ? nullptr : *found;
}

CProcess* RaiseProcess(const char* name) {
  CProcess* process = FindProcess(name);
  if (!process) return nullptr;
  RemoveProcess(process);
  Stack().push_back(process);
  return process;
}

bool RaiseProcessToTop(CProcess* process) {
  if (!RemoveProcess(process)) return false;
  Stack().push_back(process);
  return true;
}

bool IsTopProcess(const char* name) {
  const auto& stack = Stack();
  return !stack.empty() && HasName(stack.back(), name);
}

CProcess* GetProcessFromTop(size_t index) {
  const auto& stack = Stack();
  if (index >= stack.size()) return nullptr;
  return stack[stack.size() - 1 - index];
}

size_t GetProcessCount() { return Stack().size(); }

void ReleaseAllProcesses() {
  while (!Stack().empty()) {
    CProcess* top = Stack().back();
    top->OnRelease();
    // A count already at or below 1 is the last reference: it is destroyed rather than left on
    // the stack, where the loop would never end.
    if (top->refCount_-- <= 1) delete top;
  }
}
