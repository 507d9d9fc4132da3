// The login state the launcher leaves to the rest of the program: whether the last login test
// succeeded and the pairs of the last login reply, with their readers. Main thread only: the login
// test's worker hands its result over through the message queue.
#pragma once

#include <string>
#include <vector>

// Set by a login test whose reply code is 100, cleared when the account is edited.
extern bool LoginSucceeded;

// The pairs of the last login reply, replaced by every reply read (whatever its code).
struct LoginValue {
  std::string key;
  std::string value;
};
extern std::vector<LoginValue> LoginValues;

// With a key: the value of the first pair of that key (compared ignoring case), and the key is
// remembered. With null: the value of the next pair of the remembered key after the one returned
// last. Null when no further pair has the key.
const char* GetServerValue(const char* key);

// "ConnectNetwork" is on and the launcher's login succeeded.
bool IsOnline();
