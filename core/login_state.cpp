// The login state and its readers.
#include "core/login_state.h"

#include <strings.h>

#include "core/settings.h"

bool LoginSucceeded = false;
std::vector<LoginValue> LoginValues;

namespace {
std::string rememberedKey;
size_t nextPair = 0;  // where the search for the remembered key goes on
}  // namespace

const char* GetServerValue(const char* key) {
  if (key) {
    rememberedKey = key;
    nextPair = 0;
  }
  while (nextPair < LoginValues.size()) {
    const LoginValue& pair = LoginValues[nextPair++];
    if (strcasecmp(pair.key.c_str(), rememberedKey.c_str()) == 0) return pair.value.c_str();
  }
  return nullptr;
}

bool IsOnline() { return Settings.ConnectNetwork != 0 && LoginSucceeded; }
