// Strict base64 and the PEM reader.
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/base64.hpp"
#include "support/key_fixtures.hpp"
#include "platform/crypto/pem.hpp"

namespace crypto = vornask::platform::crypto;
namespace base64 = crypto::base64;
namespace pem = crypto::pem;

namespace {

using vornask::testing::bytes_of;

std::string text_of(const auto& v) { return std::string(v.begin(), v.end()); }

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
  const std::pair<std::string_view, std::string_view> vectors[] = {
      {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},       {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string_view("\xff\xfe\x00", 3), "//4A"},
  };
  for (const auto& [plain, coded] : vectors) {
    EXPECT_EQ(base64::encode(bytes_of(plain)), coded);
    const auto back = base64::decode(coded);
    ASSERT_TRUE(back) << coded;
    EXPECT_EQ(text_of(*back), plain);
  }
}

TEST(Base64, RefusesEverythingButTheCanonicalForm) {
  for (std::string_view bad : {"Zg", "Zg=", "Zg===", "Zh==", "Zm9=", "Zm+=", "Z===", "====", "Zm9v\n", " Zm9v",
                               "Zm 9v", "Zm9v====", "Zg==Zg==", "Zm-v", "Zm_v", "Zm9\xC3\xA9"}) {
    EXPECT_FALSE(base64::decode(bad)) << bad;
  }
}

TEST(Base64, RoundTripsEveryLengthAndByte) {
  std::string data;
  for (int i = 0; i < 300; ++i) {
    data.push_back(static_cast<char>(i * 37 + 11));
    const auto back = base64::decode_secret(base64::encode(bytes_of(data)));
    ASSERT_TRUE(back);
    ASSERT_EQ(text_of(*back), data);
  }
}

const std::string kBlock = "-----BEGIN THING-----\nZm9v\nYmFy\n-----END THING-----\n";

TEST(Pem, ReadsBlocksWithTheirSurroundings) {
  struct Case {
    std::string text;
    std::string label;
    std::string body;
  };
  const Case cases[] = {
      {kBlock, "THING", "foobar"},
      {"-----BEGIN THING-----\r\nZm9vYmFy\r\n-----END THING-----", "THING", "foobar"},
      {"-----BEGIN THING-----\rZm9v\rYmFy\r-----END THING-----\r", "THING", "foobar"},
      {"-----BEGIN A B-C-----  \n Zm9v \tYmFy\n\n-----END A B-C-----\t\n", "A B-C", "foobar"},
      {"explanatory text\n" + kBlock + "more text\n", "THING", "foobar"},
      {"x -----BEGIN OTHER-----\n" + kBlock, "THING", "foobar"},
      {"-----BEGIN EMPTY-----\n-----END EMPTY-----\n", "EMPTY", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto block = pem::read_one(c.text);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->label, c.label);
    EXPECT_EQ(text_of(block->der), c.body);
  }
}

TEST(Pem, RefusesMalformedBlocks) {
  struct Case {
    std::string text;
    pem::Error error;
  };
  const Case cases[] = {
      {"", pem::Error::no_block},
      {"hello", pem::Error::no_block},
      {"-----END THING-----\n", pem::Error::no_block},
      {" -----BEGIN THING-----\nZm9v\n-----END THING-----\n", pem::Error::no_block},
      {"-----BEGIN THING-----\nZm9v\n", pem::Error::malformed},
      {"-----BEGIN THING-----\nZm9v\n-----END OTHER-----\n", pem::Error::malformed},
      {"-----BEGIN THING-----\nProc-Type: 4,ENCRYPTED\n\nZm9v\n-----END THING-----\n", pem::Error::malformed},
      {"-----BEGIN THING-----\nZm9\n-----END THING-----\n", pem::Error::malformed},
      {"-----BEGIN THING-----\nZg==Zg==\n-----END THING-----\n", pem::Error::malformed},
      {"-----BEGIN THING-----\n" + kBlock, pem::Error::malformed},
      {"-----BEGIN  THING-----\nZm9v\n-----END  THING-----\n", pem::Error::no_block},
      {kBlock + kBlock, pem::Error::several},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto block = pem::read_one(c.text);
    ASSERT_FALSE(block);
    EXPECT_EQ(block.error(), c.error);
  }
  EXPECT_EQ(pem::read_all(kBlock + "between\n" + kBlock)->size(), 2u);
}

TEST(Pem, FindsBeginLinesAtLineStartsOnly) {
  const std::string text = "-----BEGIN RSA PRIVATE KEY-----\nnot base64\n";
  EXPECT_TRUE(pem::has_begin_line(text, "RSA PRIVATE KEY"));
  EXPECT_TRUE(pem::has_begin_line("a\r\n" + text, "RSA PRIVATE KEY"));
  EXPECT_FALSE(pem::has_begin_line("a " + text, "RSA PRIVATE KEY"));
  EXPECT_FALSE(pem::has_begin_line(text, "PRIVATE KEY"));
  EXPECT_EQ(pem::count_begin_lines(text + "x " + text + text, "RSA PRIVATE KEY"), 2u);
}

}  // namespace
