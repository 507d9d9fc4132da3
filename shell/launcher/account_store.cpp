// The account at rest: the desktop's secret service when it answers, else a file of mode 0600
// under the user's data folder (said once in the log). The settings store never holds it.
#include "shell/launcher/account_store.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/log.h"
#include "platform/secret/private_file.h"
#include "platform/secret/secret_service.h"

namespace {

constexpr size_t kLargestBlob =
    4096;  // a block of the longest account the page builds is far smaller
constexpr const char* kAccountStoreProductKey = "corvalis_plus";

std::mutex heldMutex;
std::vector<uint8_t> held;  // `UserAccountBlob`

enum class Place { Unknown, Secret, File };
Place place = Place::Unknown;  // main thread only

void Hold(std::vector<uint8_t> blob) {
  std::lock_guard lock(heldMutex);
  WipeSecret(held.data(), held.size());
  held = std::move(blob);
}

void UseFile() {
  place = Place::File;
  static bool said = false;
  if (said) return;
  said = true;
  LogPrintf(
      "Account: no secret service answered; the account is kept in %s (readable by this user only)",
      AccountFilePath().c_str());
}

bool FileFormWanted() {
  const char* wanted = std::getenv(kAccountStoreVariable);
  return wanted && std::strcmp(wanted, "file") == 0;
}

}  // namespace

std::string AccountFilePath() { return XdgDataHome() + "/BrenlowWorks/corvalis_plus/account"; }

std::vector<uint8_t> CurrentAccount() {
  std::lock_guard lock(heldMutex);
  return held;
}

void LoadStoredAccount() {
  std::vector<uint8_t> blob;
  if (place == Place::Unknown && FileFormWanted()) UseFile();
  if (place != Place::File && SecretServiceLookup(kAccountStoreProductKey, kLargestBlob, &blob)) {
    place = Place::Secret;
  } else {
    UseFile();
    blob = ReadPrivateFile(AccountFilePath(), kLargestBlob);
  }
  Hold(std::move(blob));
}

void StoreAccount(const std::vector<uint8_t>& blob) {
  if (blob.empty()) {
    ClearStoredAccount();
    return;
  }
  Hold(blob);
  if (place == Place::Unknown && FileFormWanted()) UseFile();
  if (place != Place::File &&
      SecretServiceStore(kAccountStoreProductKey, "corvalis_plus account", blob)) {
    place = Place::Secret;
    RemovePrivateFile(
        AccountFilePath());  // an account the file form kept earlier is not left behind
    return;
  }
  UseFile();
  if (!WritePrivateFile(AccountFilePath(), blob))
    LogPrintf("Account: %s could not be written", AccountFilePath().c_str());
}

void ClearStoredAccount() {
  Hold({});
  if (place != Place::File && !FileFormWanted()) SecretServiceClear(kAccountStoreProductKey);
  RemovePrivateFile(AccountFilePath());
}
