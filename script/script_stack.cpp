// The script stack of a manager: modules enter by their jump function, run by their loop function,
// and hand control on by the code their loop function returns (c, e, j, r).
#include "script/script_stack.h"

#include <cstdio>
#include <cstring>

#include "core/log.h"
#include "core/path_table.h"
#include "core/whole_file.h"
#include "platform/text/cp932.h"

namespace {

// With no callback it answers 1, the same as an owner that agrees, so a stack without an owner
// runs on unhindered.
int32_t Notify(CLuaScripter& manager, ScriptStackEvent event, bool ok) {
  if (manager.callback == nullptr) return 1;
  return manager.callback(&manager, event, ok ? 1 : 0, manager.context);
}

bool IsAsciiWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The file name part of a path, stepping by character so that a trail byte 0x5C is no separator;
// limited to 255 bytes.
std::string ModuleNameOf(const char* path) {
  // The last dot after the last separator ends the name: "script\a.b\ev.01.lua" gives "ev.01",
  // since the separator before "ev" clears the dot found in "a.b".
  const char* start = path;
  const char* dot = nullptr;
  for (const char* p = path; *p != 0; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    // A lead byte right before the terminator is handled as a single byte; skipping two there
    // would step over the end of the text.
    if (IsDBCSLeadByte(c) && p[1] != 0) {
      ++p;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':') {
      start = p + 1;
      dot = nullptr;
    } else if (c == '.') {
      dot = p;
    }
  }
  std::string name(start, dot ? dot - start : std::strlen(start));
  if (name.size() > 255) name.resize(255);
  return name;
}

// Makes the module name fit inside a Lua function name, byte for byte and with letter case kept:
// "ev-01" becomes "ev_01". Names that differ only in replaced bytes give the same identifier.
std::string IdentifierOf(const std::string& module) {
  std::string id = module;
  for (size_t i = 0; i < id.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(id[i]);
    // Both bytes go, because a trail byte can have the value of an ASCII letter and would
    // otherwise survive as one.
    if (IsDBCSLeadByte(c) && i + 1 < id.size()) {
      id[i] = '_';
      id[++i] = '_';
    } else if (!IsAsciiWordByte(c)) {
      id[i] = '_';
    }
  }
  return id;
}

// Folds ASCII letters only, without the locale.
bool EqualsIgnoringCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

// Calls "_<id>_<what>_" with the label; an over-long name is cut to the 256-byte buffer.
bool CallModuleFunction(CLuaScripter& manager, const std::string& identifier, const char* what,
                        const char* label, ScriptVariants* results, int wanted) {
  char name[256];
  std::snprintf(name, sizeof name, "_%s_%s_", identifier.c_str(), what);
  // The argument slot is reused: assigning keeps its storage, so a frame's run allocates nothing.
  ScriptVariant& arg = manager.scratchArgs[0];
  // Slot 0 of `scratchArgs` must already exist. A null label reaches the script as an empty
  // string, not as nil.
  arg.kind = ScriptVariant::kString;
  arg.text.assign(label ? label : "");
  return CallScriptFunction(manager.lua, name, &manager.scratchArgs, results, wanted);
}

// A result text: none for nil, the fallback for an empty string, else the string itself.
const char* ResultText(const ScriptVariant& v, const std::string& fallback) {
  // The pointer refers into `v` or `fallback`, so it holds only until the results are resized or
  // the frame goes.
  if (v.kind != ScriptVariant::kString) return nullptr;
  return v.text.empty() ? fallback.c_str() : v.text.c_str();
}

// The return code: the top frame goes, and the caller below is entered again at its label.
bool ReturnFromScript(CLuaScripter& manager, bool* stop) {
  if (!manager.frames.empty()) manager.frames.pop_back();
  Notify(manager, ScriptStackEvent::kFramePopped, false);
  // The owner is asked after the frame is gone; an answer of 0 ends the run as a success, with the
  // caller's frame still on the stack but not entered again.
  if (manager.callback != nullptr && Notify(manager, ScriptStackEvent::kMayResume, false) == 0) {
    *stop = true;
    return true;
  }
  if (manager.frames.empty()) {
    *stop = true;
    return true;
  }
  // Copied because the jump pops this very frame before it uses the label.
  const std::string label = manager.frames.back().label;
  // Silences the jump's own completion event; the pop and push of the frame are still reported.
  manager.notify = false;
  const bool ok = JumpScript(label.c_str(), manager);
  manager.notify = true;
  return ok;
}

// Carries out one transfer; `stop` is set when RunScript is to return true at once.
bool Transfer(CLuaScripter& manager, char code, const char* script, const char* label, bool* stop) {
  switch (code) {
    // A null script name becomes an empty path, which fails to load, so a call or exec without a
    // name ends as an error with the stack unchanged.
    case 'c': return PushScript(ScriptPathOf(script).c_str(), manager, label);
    case 'e': return ReplaceScript(manager, ScriptPathOf(script).c_str(), label);
    case 'j': return JumpScript(label, manager);
    case 'r': return ReturnFromScript(manager, stop);
    default:
      // A first result that is neither nil nor a non-empty string arrives here as code 0.
      LogPrintf("error: RunScript: result code error. %c", code);
      *stop = true;
      return false;
  }
}

}  // namespace

// Each part is derived from the one before: "script\ev-01.lua" gives module "ev-01" and identifier
// "ev_01", so its loop function is "_ev_01_loop_". Null arguments count as empty texts.
ScriptFrame MakeScriptFrame(const char* path, const char* label) {
  ScriptFrame frame;
  frame.path = path ? path : "";
  frame.module = ModuleNameOf(frame.path.c_str());
  frame.label = label ? label : "";
  frame.identifier = IdentifierOf(frame.module);
  return frame;
}

std::string ScriptPathOf(const char* name) {
  if (name == nullptr) return std::string();
  const char* path = BuildPath(PathKey::kScript, name);
  return path ? std::string(path) : std::string();
}

bool IsAcceptableScriptName(const char* name) {
  const bool acceptable = name != nullptr && *name != 0 && IsRelativeDataName(name);
  if (!acceptable) LogPrintf("error: script name refused. %s", name ? name : "(null)");
  return acceptable;
}

FileBlock ReadScriptFile(const char* path, uint32_t* size) {
  *size = 0;
  // An empty path is not read at all, and `path` itself must not be null; LoadScript turns null
  // into "" first.
  FileBlock data = *path ? ReadWholeFile(0, path, size) : FileBlock();
  if (data && *size != 0) return data;
  LogPrintf("error: LoadScript: script is not found. %s", path);
  return FileBlock();
}

bool LoadScript(CLuaScripter& manager, const char* path) {
  if (path == nullptr) path = "";
  if (manager.loaded.count(path) != 0) return true;
  uint32_t size = 0;
  const FileBlock data = ReadScriptFile(path, &size);
  if (!data) return false;
  const bool ok =
      LoadScriptBuffer(manager.lua, reinterpret_cast<const char*>(data.get()), size, path);
  // Recorded only after success, so a failed load is tried again at the next request.
  if (ok) manager.loaded.insert(path);
  return ok;
}

// A failed load changes no frame and sends no event. Once the frame is pushed it stays, even when
// the jump function fails and the result is false.
bool PushScript(const char* path, CLuaScripter& manager, const char* label) {
  if (!LoadScript(manager, path)) return false;
  // The frame goes on before the jump function runs, so that the module's code already finds
  // itself as the current script.
  manager.frames.push_back(MakeScriptFrame(path, label));
  const std::string identifier = manager.frames.back().identifier;
  const bool ok = CallModuleFunction(manager, identifier, "jump", label, nullptr, 0);
  Notify(manager, ScriptStackEvent::kFramePushed, ok);
  // The push event goes out in any case; the completion event is left to the outer operation when
  // an exec, jump or return has cleared `notify`.
  if (manager.notify) Notify(manager, ScriptStackEvent::kCallDone, ok);
  return ok;
}

// The script is loaded before the top frame goes, so an exec to a missing script leaves the
// stack and its owner's processes as they were.
bool ReplaceScript(CLuaScripter& manager, const char* path, const char* label) {
  // `path` and `label` must not point into the top frame, which is destroyed below before they are
  // used again. On an empty stack this works as a plain push.
  if (!LoadScript(manager, path)) return false;
  if (!manager.frames.empty()) {
    manager.frames.pop_back();
    Notify(manager, ScriptStackEvent::kFramePopped, false);
  }
  if (!manager.notify) return PushScript(path, manager, label);
  // The inner push would report a finished call; clearing the flag lets kExecDone stand in its
  // place.
  manager.notify = false;
  const bool ok = PushScript(path, manager, label);
  manager.notify = true;
  Notify(manager, ScriptStackEvent::kExecDone, ok);
  return ok;
}

// Enters the top module again at another label by replacing its frame. With A below B, a jump to
// "x" pops B, pushes B with label "x" and calls B's jump function; the owner gets kFramePopped,
// kFramePushed, then kJumpDone.
bool JumpScript(const char* label, CLuaScripter& manager) {
  if (manager.frames.empty()) {
    LogPrintf("error: JumpScript: script is not found. [%s]", label ? label : "");
    return false;
  }
  // A copy, since ReplaceScript pops the frame that owns this text.
  const std::string path = manager.frames.back().path;
  if (!manager.notify) return ReplaceScript(manager, path.c_str(), label);
  manager.notify = false;
  const bool ok = ReplaceScript(manager, path.c_str(), label);
  manager.notify = true;
  Notify(manager, ScriptStackEvent::kJumpDone, ok);
  return ok;
}

bool RunScript(CLuaScripter& manager) {
  // Errors are sticky: each failure below raises the count, so no later run starts until it is
  // reset elsewhere.
  if (ScriptErrorCount() > 0) return false;
  ScriptVariants& results = manager.scratchResults;
  for (int transfers = 0;; ++transfers) {
    if (manager.frames.empty()) return true;
    if (transfers >= kMaxScriptTransfers) {
      LogPrintf("error: RunScript: too many transfers. %s", manager.frames.back().module.c_str());
      ++ScriptErrorCount();
      return false;
    }
    // The scratch list is shared with runs nested inside a script call. Each run reads its results
    // from `base` up and cuts the list back to `base` on its way out, leaving an outer run's
    // entries alone.
    const size_t base = results.size();
    // Valid only up to the call: the name and label are copied before the script runs, and its
    // body may change the frames.
    const ScriptFrame& top = manager.frames.back();
    const bool called =
        CallModuleFunction(manager, top.identifier, "loop", top.label.c_str(), &results, 3);
    // A call can succeed and still have raised the error count on the way, so both are tested.
    if (!called || ScriptErrorCount() > 0) {
      results.resize(base);
      ++ScriptErrorCount();
      return false;
    }
    if (results.size() - base < 3) {
      LogPrintf("error: RunScript: result size error. %d", static_cast<int>(results.size() - base));
      results.resize(base);
      ++ScriptErrorCount();
      return false;
    }
    // A nil code means the module waits: its frame stays, and the next RunScript calls its loop
    // function again.
    if (results[base].kind == ScriptVariant::kNil) {
      results.resize(base);
      return true;
    }
    // The texts are copied out: the transfer changes the frames and may run nested calls.
    static const ScriptFrame kNoFrame;
    // Looked up anew, as the loop body may have changed or emptied the stack.
    const ScriptFrame& current = manager.frames.empty() ? kNoFrame : manager.frames.back();
    // Only the first character counts.
    const char code = results[base].kind == ScriptVariant::kString && !results[base].text.empty()
                          ? results[base].text[0]
                          : '\0';
    // An empty string means "the current one": "c", "", "x" calls the running module again at
    // label "x", while nil passes null on.
    const char* script = ResultText(results[base + 1], current.module);
    const char* label = ResultText(results[base + 2], current.label);
    const std::string scriptText = script ? script : "";
    const std::string labelText = label ? label : "";
    results.resize(base);
    bool stop = false;
    const bool ok = Transfer(manager, code, script ? scriptText.c_str() : nullptr,
                             label ? labelText.c_str() : nullptr, &stop);
    if (!ok) {
      ++ScriptErrorCount();
      return false;
    }
    if (stop) return true;
  }
}

// A null path asks the top module. Otherwise the lowest frame with that path answers, and a script
// not on the stack is loaded, which runs its top level but adds no frame.
bool ExistScriptLabel(const char* path, const char* label) {
  CLuaScripter* manager = ScriptManager();
  if (manager == nullptr || manager->frames.empty()) return false;
  std::string identifier;
  if (path == nullptr) {
    identifier = manager->frames.back().identifier;
  } else {
    for (const ScriptFrame& frame : manager->frames) {
      if (EqualsIgnoringCase(frame.path, path)) {
        identifier = frame.identifier;
        break;
      }
    }
    if (identifier.empty()) {
      if (!LoadScript(*manager, path)) return false;
      identifier = MakeScriptFrame(path, "").identifier;
    }
  }
  // A list of its own, so a query made from inside a running loop function leaves the shared
  // results untouched.
  ScriptVariants results;
  const bool ok = CallModuleFunction(*manager, identifier, "exist", label, &results, 1);
  // Only a real boolean true counts; a number or text gives false.
  return ok && results.size() == 1 && results[0].kind == ScriptVariant::kBoolean &&
         results[0].boolean;
}

bool IsScriptStackEmpty() {
  const CLuaScripter* manager = ScriptManager();
  return manager == nullptr || manager->frames.empty();
}

// Depth 0 is the top: with three frames, depth 2 is the bottom one. The text belongs to the frame
// and ends with it.
const char* GetScriptName(size_t depth) {
  const CLuaScripter* manager = ScriptManager();
  if (manager == nullptr || depth >= manager->frames.size()) return nullptr;
  return manager->frames[manager->frames.size() - 1 - depth].module.c_str();
}

const char* GetCurrentScriptName() { return GetScriptName(0); }

const char* GetCurrentScriptLabel() {
  const CLuaScripter* manager = ScriptManager();
  if (manager == nullptr || manager->frames.empty()) return nullptr;
  return manager->frames.back().label.c_str();
}
