// Secrets travel to the keyring as hexadecimal text under a schema keyed by the product, so any
// bytes survive the service's string attributes.
#include "platform/secret/secret_service.h"

#include <libsecret/secret.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

#ifndef CORVALIS_DESKTOP_LINKED
#include "platform/loader/lazy_library.h"

extern "C" __attribute__((visibility("hidden"))) const LazyLibrarySet corvalis_lazy_desktop_set;
#endif

namespace {

#ifdef CORVALIS_DESKTOP_LINKED
bool missingForTest = false;
bool ServiceLibrariesOpen() { return !missingForTest; }
#else
bool ServiceLibrariesOpen() { return OpenLazyLibraries(corvalis_lazy_desktop_set); }
#endif

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

// The service answers on the session bus: the one the environment names, else the runtime folder's
// socket, else one started for the X display. Without any of them it cannot answer, and its
// libraries (opened by the first call that needs them) are not opened at all.
bool ServiceReachable() {
  bool bus = Named("DBUS_SESSION_BUS_ADDRESS") || Named("DISPLAY");
  if (!bus && Named("XDG_RUNTIME_DIR")) {
    struct stat facts {};
    bus = stat((std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus").c_str(), &facts) == 0;
  }
  return bus && ServiceLibrariesOpen();
}

const SecretSchema* ProductSchema() {
  static const SecretSchema schema = {
      "org.brenlowworks.corvalis_plus.Account",
      SECRET_SCHEMA_NONE,
      {{"product", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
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

std::vector<uint8_t> FromHex(const char* text, size_t limit) {
  const size_t length = std::strlen(text);
  if (length % 2 != 0 || length / 2 > limit) return {};
  std::vector<uint8_t> blob(length / 2);
  for (size_t i = 0; i < blob.size(); ++i) {
    const int high = HexDigit(text[2 * i]);
    const int low = HexDigit(text[2 * i + 1]);
    if (high < 0 || low < 0) return {};
    blob[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return blob;
}

}  // namespace

void WipeSecret(void* data, size_t size) {
  volatile unsigned char* bytes = static_cast<volatile unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) bytes[i] = 0;
}

bool SecretServiceLookup(const char* product, size_t limit, std::vector<uint8_t>* blob) {
  if (!ServiceReachable()) return false;
  GError* error = nullptr;
  gchar* text =
      secret_password_lookup_sync(ProductSchema(), nullptr, &error, "product", product, nullptr);
  if (error) {
    g_error_free(error);
    return false;
  }
  blob->clear();
  if (text) {
    *blob = FromHex(text, limit);
    secret_password_free(text);
  }
  return true;
}

bool SecretServiceStore(const char* product, const char* label, const std::vector<uint8_t>& blob) {
  if (!ServiceReachable()) return false;
  std::string text = Hex(blob);
  GError* error = nullptr;
  const gboolean stored =
      secret_password_store_sync(ProductSchema(), SECRET_COLLECTION_DEFAULT, label, text.c_str(),
                                 nullptr, &error, "product", product, nullptr);
  WipeSecret(text.data(), text.size());
  if (error) g_error_free(error);
  return stored != FALSE;
}

void SecretServiceClear(const char* product) {
  if (!ServiceReachable()) return;
  GError* error = nullptr;
  secret_password_clear_sync(ProductSchema(), nullptr, &error, "product", product, nullptr);
  if (error) g_error_free(error);
}

void SetSecretServiceMissingForTest() {
#ifdef CORVALIS_DESKTOP_LINKED
  missingForTest = true;
#else
  SetLazyLibrariesMissingForTest(corvalis_lazy_desktop_set);
#endif
}
