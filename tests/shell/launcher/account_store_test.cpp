// The account store's file form: a file of mode 0600 under the data folder, read back at start,
// removed by clearing; what is not a block of a sane size is no account. The secret service's
// libraries are not mapped at start, nor opened without a session bus; where they cannot be opened,
// the file form takes the account (that case runs first, before the file form is chosen for the
// process).
#include "shell/launcher/account_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/secret/secret_service.h"
#include "tests/platform/mapped_library.h"

namespace {

TEST(AccountStoreWithoutSecretService, OpensNoLibrariesAndKeepsTheAccountInTheFile) {
  for (const char* library : {"libsecret-1.so", "libgio-2.0.so", "libglib-2.0.so"})
    EXPECT_FALSE(LibraryMapped(library)) << library << " is linked, not opened on first use";
  unsetenv(kAccountStoreVariable);
  // No session bus to ask: the service cannot answer, and its libraries stay closed.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  unsetenv("DISPLAY");
  char runtime[] = "/tmp/account_store_runtime.XXXXXX";
  ASSERT_NE(mkdtemp(runtime), nullptr);
  setenv("XDG_RUNTIME_DIR", runtime, 1);
  std::vector<uint8_t> found = {1};
  EXPECT_FALSE(SecretServiceLookup("corvalis_plus", 64, &found));
  EXPECT_FALSE(LibraryMapped("libsecret-1.so"));

  // A bus, but the libraries cannot be opened: the file form takes the account.
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus", 1);
  SetSecretServiceMissingForTest();
  const std::vector<uint8_t> blob = {'Z', 'F', 9, 8, 7};
  StoreAccount(blob);
  struct stat facts {};
  ASSERT_EQ(stat(AccountFilePath().c_str(), &facts), 0);
  EXPECT_EQ(facts.st_mode & 0777, 0600u);
  LoadStoredAccount();
  EXPECT_EQ(CurrentAccount(), blob);
  EXPECT_FALSE(LibraryMapped("libsecret-1.so"));
  ClearStoredAccount();
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  rmdir(runtime);
}

class AccountStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv(kAccountStoreVariable, "file", 1);
    ClearStoredAccount();
  }
};

TEST_F(AccountStoreTest, KeepsTheBlockInAUserOnlyFileAndReadsItBack) {
  const std::vector<uint8_t> blob = {'Z', 'F', 1, 2, 3, 0, 255};
  StoreAccount(blob);
  EXPECT_EQ(CurrentAccount(), blob);
  struct stat facts {};
  ASSERT_EQ(stat(AccountFilePath().c_str(), &facts), 0);
  EXPECT_EQ(facts.st_mode & 0777, 0600u);
  EXPECT_NE(AccountFilePath().find("/BrenlowWorks/corvalis_plus/account"), std::string::npos);

  ClearStoredAccount();
  EXPECT_TRUE(CurrentAccount().empty());
  StoreAccount(blob);
  LoadStoredAccount();
  EXPECT_EQ(CurrentAccount(), blob);

  StoreAccount({});  // an empty block is no account
  LoadStoredAccount();
  EXPECT_TRUE(CurrentAccount().empty());
  EXPECT_NE(stat(AccountFilePath().c_str(), &facts), 0);
}

TEST_F(AccountStoreTest, AnOversizedFileIsNoAccount) {
  StoreAccount({1, 2, 3});
  std::ofstream(AccountFilePath(), std::ios::binary | std::ios::trunc) << std::string(5000, 'x');
  LoadStoredAccount();
  EXPECT_TRUE(CurrentAccount().empty());
}

}  // namespace
