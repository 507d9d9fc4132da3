/*
 * Checks the text and the type that the battle's exceptions carry: printf-style formatting with a
 * length limit, a load error caught through its standard base, and a prefix joined to the
 * description of an HRESULT.
 */
#include "battle/errors.h"

#include <gtest/gtest.h>

#include <string>

TEST(BattleErrorsTest, DomainErrorIsFormattedAndCutAtItsBuffer) {
  EXPECT_STREQ(orvane::make_domain_error("field %d of \"%s\"", 7, "meadow").what(),
               "field 7 of \"meadow\"");
  const std::string longText(10000, 'x');
  // 8191 characters fit because the buffer's 8192nd place holds the terminating null.
  EXPECT_EQ(std::string(orvane::make_domain_error("%s", longText.c_str()).what()).size(), 8191u);
}

TEST(BattleErrorsTest, LoadErrorIsADomainError) {
  try {
    throw orvane::load_error("load error \"a\"");
  } catch (const std::domain_error& error) {
    EXPECT_STREQ(error.what(), "load error \"a\"");
  }
}

TEST(BattleErrorsTest, HresultErrorKeepsItsCodeAfterThePrefix) {
  const com::hresult_error known(E_FAIL, "D3DXFileCreate: ");
  EXPECT_EQ(known.code(), E_FAIL);
  EXPECT_STREQ(known.what(), "D3DXFileCreate: Unspecified error\r\n");
  // The system has no text for this code, so the message shows it in hexadecimal.
  const com::hresult_error unknown(static_cast<HRESULT>(0x88760868u), "ID3DXFileData::Lock: ");
  EXPECT_STREQ(unknown.what(), "ID3DXFileData::Lock: HRESULT(88760868)");
}
