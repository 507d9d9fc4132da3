// The account store's file form: a file of mode 0600 under the data folder, read back at start,
// removed by clearing; what is not a block of a sane size is no account.
#include "shell/launcher/account_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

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
