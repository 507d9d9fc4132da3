// The account at rest: the desktop's secret service when it answers, else a file of mode 0600
// under the user's data folder (said once in the log). The settings store never holds it.
#include "shell/account_store.h"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "shell/core/log.h"

namespace {

constexpr size_t kLargestBlob = 4096;  // a block of the longest account the page builds is far smaller
constexpr const char* kProductKey = "corvalis_plus";

const SecretSchema* AccountSchema() {
  static const SecretSchema schema = {
      "org.brenlowworks.corvalis_plus.Account",
      SECRET_SCHEMA_NONE,
      {{"product", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &schema;
}

std::mutex heldMutex;
std::vector<uint8_t> held;  // `UserAccountBlob`

enum class Place { Unknown, Secret, File };
Place place = Place::Unknown;  // main thread only

// Overwrites bytes that held the account before they are freed.
void Wipe(void* data, size_t size) {
  volatile unsigned char* bytes = static_cast<volatile unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) bytes[i] = 0;
}

void Hold(std::vector<uint8_t> blob) {
  std::lock_guard lock(heldMutex);
  Wipe(held.data(), held.size());
  held = std::move(blob);
}

std::string Hex(const std::vector<uint8_t>& blob) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : blob) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A stored text that is not an even run of hexadecimal digits, or too long, is no account.
std::vector<uint8_t> FromHex(const char* text) {
  const size_t length = std::strlen(text);
  if (length % 2 != 0 || length / 2 > kLargestBlob) return {};
  std::vector<uint8_t> blob(length / 2);
  for (size_t i = 0; i < blob.size(); ++i) {
    const int high = HexDigit(text[2 * i]);
    const int low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return {};
    blob[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return blob;
}

void SayFileForm() {
  static bool said = false;
  if (said) return;
  said = true;
  LogPrintf("Account: no secret service answered; the account is kept in %s (readable by this user only)",
            AccountFilePath().c_str());
}

void UseFile() {
  place = Place::File;
  SayFileForm();
}

// --- The secret service ---------------------------------------------------------------------

// False when the service did not answer; `blob` is empty when it holds no account.
bool SecretLookup(std::vector<uint8_t>* blob) {
  GError* error = nullptr;
  gchar* text = secret_password_lookup_sync(AccountSchema(), nullptr, &error, "product", kProductKey, nullptr);
  if (error) {
    g_error_free(error);
    return false;
  }
  blob->clear();
  if (text) {
    *blob = FromHex(text);
    secret_password_free(text);
  }
  return true;
}

bool SecretStore(const std::vector<uint8_t>& blob) {
  std::string text = Hex(blob);
  GError* error = nullptr;
  const gboolean stored = secret_password_store_sync(AccountSchema(), SECRET_COLLECTION_DEFAULT,
                                                     "corvalis_plus account", text.c_str(), nullptr, &error,
                                                     "product", kProductKey, nullptr);
  Wipe(text.data(), text.size());
  if (error) g_error_free(error);
  return stored != FALSE;
}

void SecretClear() {
  GError* error = nullptr;
  secret_password_clear_sync(AccountSchema(), nullptr, &error, "product", kProductKey, nullptr);
  if (error) g_error_free(error);
}

// --- The file form ----------------------------------------------------------------------------

std::string DataHome() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data && data[0] == '/') return data;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share";
}

std::string FileFolder() { return DataHome() + "/BrenlowWorks/corvalis_plus"; }

bool MakeFolders(const std::string& folder) {
  for (size_t slash = folder.find('/', 1); ; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

std::vector<uint8_t> FileLoad() {
  const int fd = ::open(AccountFilePath().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return {};
  std::vector<uint8_t> blob;
  struct stat facts {};
  if (::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_size > 0 &&
      static_cast<size_t>(facts.st_size) <= kLargestBlob) {
    blob.resize(static_cast<size_t>(facts.st_size));
    if (::read(fd, blob.data(), blob.size()) != static_cast<ssize_t>(blob.size())) blob.clear();
  }
  ::close(fd);
  return blob;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// A new file of mode 0600 is written, synced and renamed over the old one.
bool FileStore(const std::vector<uint8_t>& blob) {
  if (!MakeFolders(FileFolder())) return false;
  const std::string path = AccountFilePath();
  const std::string temporary = path + ".new";
  ::unlink(temporary.c_str());
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, blob.data(), blob.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

void FileClear() { ::unlink(AccountFilePath().c_str()); }

bool FileFormWanted() {
  const char* wanted = std::getenv(kAccountStoreVariable);
  return wanted && std::strcmp(wanted, "file") == 0;
}

}  // namespace

std::string AccountFilePath() { return FileFolder() + "/account"; }

std::vector<uint8_t> CurrentAccount() {
  std::lock_guard lock(heldMutex);
  return held;
}

void LoadStoredAccount() {
  std::vector<uint8_t> blob;
  if (place == Place::Unknown && FileFormWanted()) UseFile();
  if (place != Place::File && SecretLookup(&blob)) {
    place = Place::Secret;
  } else {
    UseFile();
    blob = FileLoad();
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
  if (place != Place::File && SecretStore(blob)) {
    place = Place::Secret;
    FileClear();  // an account the file form kept earlier is not left behind
    return;
  }
  UseFile();
  if (!FileStore(blob)) LogPrintf("Account: %s could not be written", AccountFilePath().c_str());
}

void ClearStoredAccount() {
  Hold({});
  if (place != Place::File && !FileFormWanted()) SecretClear();
  FileClear();
}
