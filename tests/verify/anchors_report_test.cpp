// Trust anchors read from PEM text, and the report as JSON.
#include <gtest/gtest.h>

#include <string>

#include "platform/json/json.hpp"
#include "verify/anchors.hpp"
#include "verify/fixtures.hpp"
#include "verify/report.hpp"

namespace vornask::verify {
namespace {

using namespace testing;

// Joins n copies end to end with nothing between them, so `s` must bring its own line break when
// each copy has to start on a fresh line.
std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The three errors split the inputs by how far reading gets: blanks alone count as no anchor,
// other text that does not yield certificates throughout is not PEM, and more than 64 begin lines
// is over the cap. The count comes first: one begin line without its end is refused as not PEM, 65
// of them as over the cap.
TEST(TrustAnchors, ReadsCertificateBlocksOnly) {
  const std::string none = "no trust anchor was supplied; verification needs at least one certificate to trust";
  const std::string not_pem = "the trust-anchor file is not PEM text containing `CERTIFICATE` blocks";
  const std::string cap = "limit exceeded while reading the signature: trust anchors (cap 64)";
  const std::string ca = key_fixture("ca.pem");
  const std::string small = key_fixture("small-p256.pem");
  struct Case {
    const char* name;
    std::string text;
    std::string want;
  };
  const Case cases[] = {
      {"empty", "", none},
      {"blanks", " \t\r\n\f \n", none},
      {"a vertical tab is no blank", "\v", not_pem},
      {"no block", "hello", not_pem},
      {"a key block", key_fixture("p256.pem"), not_pem},
      {"a certificate and a key", ca + key_fixture("p256.pem"), not_pem},
      {"a begin line without its end", "-----BEGIN CERTIFICATE-----\nMAMCAQA=\n", not_pem},
      {"a body that is not base64", "-----BEGIN CERTIFICATE-----\nMA*CAQA=\n-----END CERTIFICATE-----\n", not_pem},
      {"a body that is no certificate", "-----BEGIN CERTIFICATE-----\nMAMCAQA=\n-----END CERTIFICATE-----\n", not_pem},
      {"not UTF-8", "\xC3\x28\n" + ca, not_pem},
      {"64 certificates", repeated(small, 64), "ok"},
      {"65 certificates", repeated(small, 65), cap},
      {"65 begin lines, counted before anything is read", repeated("-----BEGIN CERTIFICATE-----\n", 65), cap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(outcome(TrustAnchors::from_pem(bytes_of(c.text))), c.want);
  }
  // This holds as long as one PEM block takes at most 1,008 bytes (65 times 1,008 is 65,520), so
  // the fixture repeated here has to be a small one.
  EXPECT_LT(repeated(small, 65).size(), 65'536u);  // within the C interface's cap
}

TEST(TrustAnchors, KeepsTheOrderAndIgnoresTheTextAround) {
  const std::string text =
      "issuing CA\n" + key_fixture("ca.pem") + "\nits leaf:\r\n" + key_fixture("leaf-p256.pem") + "that's all";
  const auto a = TrustAnchors::from_pem(bytes_of(text));
  // Stops the test on an error, since the lines below dereference the result.
  ASSERT_TRUE(a) << a.error().text();
  ASSERT_EQ(a->certificates().size(), 2u);
  // Each certificate is compared with its own fixture, so swapped certificates would fail even
  // though the count is right.
  EXPECT_TRUE(std::ranges::equal(a->certificates()[0].der(), der_of("ca.pem")));
  EXPECT_TRUE(std::ranges::equal(a->certificates()[1].der(), der_of("leaf-p256.pem")));
}

TEST(Report, WritesOutcomesWithKeysInByteOrder) {
  // A default report has all four checks passed and both unchecked items listed; `valid` is the
  // one field set before the first comparison.
  VerificationReport report;
  report.valid = true;
  EXPECT_EQ(platform::json::write(to_json(report)),
            R"({"certificateValidity":{"status":"passed"},"coverage":{"status":"passed"},)"
            R"("notChecked":["revocation","timestamp"],"signature":{"status":"passed"},)"
            R"("trustChain":{"status":"passed"},"valid":true})");
  // The same report goes on, so the two outcomes not replaced here stay passed. A failed outcome
  // gains a `reason`, which sorts before `status`; a passed one has no such key.
  report.valid = false;
  report.trust_chain = CheckOutcome::failed("the certificate chain does not reach a supplied trust anchor");
  report.coverage = CheckOutcome::failed("the signed range does not reach the end of the file");
  EXPECT_EQ(platform::json::write(to_json(report)),
            R"({"certificateValidity":{"status":"passed"},)"
            R"("coverage":{"reason":"the signed range does not reach the end of the file","status":"failed"},)"
            R"("notChecked":["revocation","timestamp"],"signature":{"status":"passed"},)"
            R"("trustChain":{"reason":"the certificate chain does not reach a supplied trust anchor","status":"failed"},)"
            R"("valid":false})");
}

}  // namespace
}  // namespace vornask::verify
