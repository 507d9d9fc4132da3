// The stored account (`UserAccountBlob`, a "ZF" block of the user name and password): held in memory
// for every thread, kept at rest in the desktop's secret service, else in a file only its user reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A copy of the account the program holds now; empty means no account. Any thread.
std::vector<uint8_t> CurrentAccount();

// Start-up: the account at rest becomes the one held (none when nothing is stored).
void LoadStoredAccount();

// Holds the block and keeps it at rest; an empty block is no account and clears what is stored.
void StoreAccount(const std::vector<uint8_t>& blob);

// Forgets the account in memory and at rest.
void ClearStoredAccount();

// Where the file form keeps the account: $XDG_DATA_HOME (else ~/.local/share) +
// "/BrenlowWorks/corvalis_plus/account".
std::string AccountFilePath();

// The environment variable that, set to "file", keeps the account in the file form without asking
// the secret service (tests, and desktops whose keyring should not be used).
inline constexpr const char* kAccountStoreVariable = "CORVALIS_ACCOUNT_STORE";
