// Signing through the C functions, judged by libcrypto's CMS reader and by
// the tools users check signed files with (pdfsig, qpdf).
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <vornask.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capi/abi/handle.hpp"
#include "capi/abi/signing_calls.hpp"
#include "support/key_fixtures.hpp"
#include "support/openssl_check.hpp"
#include "support/temp_dir.hpp"

namespace {

using namespace vornask::testing;
using Bytes = std::vector<uint8_t>;

const std::string& pass() {
  static const std::string p = key_fixture("passphrase.txt");
  return p;
}

const std::string kPdf = pdf_fixture("minimal.pdf");
constexpr std::string_view kNotPdf = "not a pdf";

// A failed call of an operation: status 0 unless said, only the error set.
void expect_failed(int32_t status, const Handle& h, const std::string& want, int32_t want_status = 0) {
  EXPECT_EQ(status, want_status);
  EXPECT_EQ(h.error(), want);
  EXPECT_EQ(h.success(), 0u);
  EXPECT_EQ(h.diagnostics(), "");
  EXPECT_EQ(h.json(), "");
  EXPECT_TRUE(pdf_of(h).empty());
}

// A signed file: the PDF and the diagnostics of an empty list, nothing else.
Bytes expect_signed(int32_t status, const Handle& h) {
  EXPECT_EQ(status, 0);
  EXPECT_EQ(h.success(), 1u) << h.error();
  EXPECT_EQ(h.diagnostics(), R"({"items":[]})");
  EXPECT_EQ(h.json(), "");
  EXPECT_EQ(h.error(), "");
  return pdf_of(h);
}

std::string key_record(std::string_view message) { return record("key", message, "sign"); }

const std::string kDecryptionFailed = key_record(
    "the encrypted key could not be decrypted: the passphrase is wrong, or its encryption scheme is not supported");

std::string replaced(std::string s, std::string_view from, std::string_view to) {
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
    s.replace(at, from.size(), to);
  }
  return s;
}

TEST(Sign, ReportsTheKeyBeforeLookingAtThePdf) {
  struct Case {
    const char* name;
    std::string key;
    std::optional<std::string> passphrase;
    std::string record;
  };
  const std::string legacy = key_record(
      "this is a legacy OpenSSL private key, which this release does not read; convert it once with `openssl pkcs8 "
      "-topk8 -in <key>.pem -out key.pem` (add -nocrypt to write it unencrypted)");
  const std::string not_pem = key_record("the key file is not PEM text containing a private key");
  const std::string unsupported =
      key_record("unsupported key algorithm: this release signs with RSA or with ECDSA on the P-256 curve");
  const Case cases[] = {
      {"RSA PRIVATE KEY", key_fixture("rsa2048-traditional.pem"), std::nullopt, legacy},
      {"legacy, then PKCS#8", key_fixture("rsa2048-traditional.pem") + key_fixture("rsa2048.pem"), std::nullopt, legacy},
      {"DEK-Info", key_fixture("rsa2048-dekinfo.pem"), pass(), legacy},
      {"PUBLIC KEY", replaced(key_fixture("p256.pem"), "PRIVATE KEY", "PUBLIC KEY"), std::nullopt,
       key_record("the PEM label is not `PRIVATE KEY` or `ENCRYPTED PRIVATE KEY`, so the file is not a PKCS#8 "
                  "private key")},
      {"no PEM", "hello", std::nullopt, not_pem},
      {"not UTF-8", "\xC3\x28" + key_fixture("p256.pem"), std::nullopt, not_pem},
      {"two keys", key_fixture("p256.pem") + key_fixture("rsa2048.pem"), std::nullopt, not_pem},
      {"P-384", key_fixture("p384.pem"), std::nullopt, unsupported},
      {"Ed25519", key_fixture("ed25519.pem"), std::nullopt, unsupported},
      {"RSA 2046", key_fixture("rsa2046.pem"), std::nullopt,
       key_record("the RSA key is 2046 bits, below the 2047-bit minimum this backend signs with")},
      {"RSA 4097", key_fixture("rsa4097.pem"), std::nullopt,
       key_record("the RSA key is 4097 bits, above the 4096-bit maximum this backend signs with")},
      {"PBES1, right passphrase", key_fixture("rsa2048-pbes1.pem"), pass(), kDecryptionFailed},
      {"scrypt, wrong passphrase", key_fixture("rsa2048-scrypt.pem"), "wrong", kDecryptionFailed},
      {"garbage DER", "-----BEGIN PRIVATE KEY-----\nMAMCAQA=\n-----END PRIVATE KEY-----\n", std::nullopt,
       key_record("the key is not a structurally valid PKCS#8 private key")},
  };
  const std::string cert = key_fixture("leaf-rsa2048.pem");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handle h;
    expect_failed(call_sign(kNotPdf, c.key, cert, c.passphrase, h), h, c.record);
  }
}

TEST(Sign, TriesThePassphraseOnlyOnAKeyThatNeedsOne) {
  const std::string cert = key_fixture("leaf-rsa2048.pem");
  {
    Handle h;
    expect_failed(call_sign(kPdf, key_fixture("rsa2048-scrypt.pem"), cert, std::nullopt, h), h,
                  record("passphrase_required", "the key is encrypted; supply its passphrase", "sign"));
  }
  struct Case {
    const char* key;
    const char* cert;
    std::string passphrase;
  };
  for (const Case& c : {Case{"rsa2048-scrypt.pem", "leaf-rsa2048.pem", pass()},
                        Case{"p256-pbkdf2.pem", "leaf-p256.pem", pass()},
                        Case{"rsa2048.pem", "leaf-rsa2048.pem", "anything"},
                        Case{"p256.pem", "leaf-p256.pem", ""}}) {
    SCOPED_TRACE(c.key);
    Handle h;
    const Bytes out = expect_signed(call_sign(kPdf, key_fixture(c.key), key_fixture(c.cert), c.passphrase, h), h);
    EXPECT_GT(out.size(), kPdf.size());
  }
}

TEST(Sign, NamesACertificateFailureByItsStep) {
  const std::string not_cert = "the certificate file is not PEM text containing a `CERTIFICATE` block";
  const std::string garbage = "-----BEGIN CERTIFICATE-----\nMAMCAQA=\n-----END CERTIFICATE-----\n";
  const std::string malformed = "the certificate is not a structurally valid X.509 certificate";
  const std::string key = key_fixture("rsa2048.pem");
  Handle a, b, c, d;
  expect_failed(call_sign(kPdf, key, key, std::nullopt, a), a, record("signing", not_cert, "sign"));
  expect_failed(call_prepare(kPdf, key, "rsa-pkcs1-sha256", b), b, record("certificate", not_cert, "sign"));
  expect_failed(call_complete(kPdf, key, "rsa-pkcs1-sha256", Bytes(256, 1), c), c, record("signing", not_cert, "sign"));
  expect_failed(call_sign(kPdf, key, garbage, std::nullopt, d), d, record("signing", malformed, "sign"));
}

TEST(TwoStep, TestsItsArgumentsFirst) {
  const std::string cert = key_fixture("leaf-rsa2048.pem");
  const std::string bad_alg =
      record("invalid_request", R"(`algorithm` must be \"rsa-pkcs1-sha256\" or \"ecdsa-p256-sha256\")", "request");
  const std::string empty_sig =
      record("invalid_request", "`signature` is empty; there is nothing to write into the document", "request");
  Handle a, b, c, d, e;
  expect_failed(call_prepare(kPdf, cert, "RSA-PKCS1-SHA256", a), a, bad_alg, 3);
  expect_failed(call_complete(kNotPdf, cert, "rsa-pkcs1-sha256", {}, b), b, empty_sig, 3);
  expect_failed(call_complete(kNotPdf, cert, "x", {}, c), c, bad_alg, 3);
  const std::string not_pdf = record("signing", "not a PDF: the file does not start with a %PDF- version header", "sign");
  expect_failed(call_prepare(kNotPdf, "not a certificate", "ecdsa-p256-sha256", d), d, not_pdf);
  expect_failed(call_complete(kNotPdf, cert, "ecdsa-p256-sha256", Bytes(70, 1), e), e, not_pdf);
}

// The signed content (both ranges) and the decoded window of a signed file.
struct Parts {
  std::string content;
  std::string window;  // the hex digits between "<" and ">"
  Bytes container;     // the digits decoded, padding included
};

Parts parts_of(const Bytes& file) {
  const auto br = file_byte_range(file);
  Parts p;
  p.content.assign(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(br[1]));
  p.content.append(file.begin() + static_cast<std::ptrdiff_t>(br[2]), file.end());
  p.window.assign(file.begin() + static_cast<std::ptrdiff_t>(br[1]) + 1,
                  file.begin() + static_cast<std::ptrdiff_t>(br[2]) - 1);
  for (std::size_t i = 0; i + 1 < p.window.size(); i += 2) {
    p.container.push_back(static_cast<uint8_t>(std::stoi(p.window.substr(i, 2), nullptr, 16)));
  }
  return p;
}

TEST(TwoStep, PreparesARecordOfTheSignedRanges) {
  const Record r = prepared(kPdf, key_fixture("leaf-p256.pem"), "rsa-pkcs1-sha256");  // not matched to the key
  EXPECT_EQ(r.capacity, 8192u);
  EXPECT_EQ(r.byte_range[0], 0u);
  EXPECT_EQ(r.byte_range[2], r.byte_range[1] + 16'386);
  EXPECT_EQ(r.digest.size(), 44u);
  EXPECT_TRUE(r.digest.ends_with("="));
  ASSERT_EQ(r.to_be_signed.size(), 77u);
  EXPECT_EQ(r.to_be_signed[0], 0x31);

  // The digest is SHA-256 of the ranges of the file that complete writes.
  Handle h;
  const Bytes sig = outside_signature("rsa2048.pem", r.to_be_signed);
  const Bytes file = expect_signed(call_complete(kPdf, key_fixture("leaf-p256.pem"), "rsa-pkcs1-sha256", sig, h), h);
  EXPECT_EQ(file_byte_range(file), r.byte_range);
  EXPECT_EQ(r.byte_range[2] + r.byte_range[3], file.size());
  const Parts p = parts_of(file);
  Bytes digest(32);
  unsigned int len = 0;
  EVP_Digest(p.content.data(), p.content.size(), digest.data(), &len, EVP_sha256(), nullptr);
  EXPECT_EQ(base64_encode(digest), r.digest);
  // The to-be-signed bytes carry exactly contentType and messageDigest.
  EXPECT_EQ(cms_signed_attribute_count(p.container), 2);

  const Record again = prepared(kPdf, key_fixture("leaf-p256.pem"), "rsa-pkcs1-sha256");
  EXPECT_EQ(again.byte_range, r.byte_range);
  EXPECT_EQ(again.digest, r.digest);
  EXPECT_EQ(again.to_be_signed, r.to_be_signed);
}

TEST(TwoStep, RebuildsTheOneStepFile) {
  const std::string cert = key_fixture("leaf-rsa2048.pem");
  Handle one, twice, done;
  const Bytes direct = expect_signed(call_sign(kPdf, key_fixture("rsa2048.pem"), cert, std::nullopt, one), one);
  EXPECT_EQ(expect_signed(call_sign(kPdf, key_fixture("rsa2048.pem"), cert, std::nullopt, twice), twice), direct);
  const Record r = prepared(kPdf, cert, "rsa-pkcs1-sha256");
  const Bytes sig = outside_signature("rsa2048.pem", r.to_be_signed);
  EXPECT_EQ(sig.size(), 256u);
  EXPECT_EQ(expect_signed(call_complete(kPdf, cert, "rsa-pkcs1-sha256", sig, done), done), direct);

  // ECDSA signatures differ each time; completing with the one a one-step
  // file carries gives that file again.
  const std::string ec_cert = key_fixture("leaf-p256.pem");
  Handle ec, ec_done;
  const Bytes ec_file = expect_signed(call_sign(kPdf, key_fixture("p256.pem"), ec_cert, std::nullopt, ec), ec);
  const Bytes ec_sig = cms_signature(parts_of(ec_file).container);
  ASSERT_FALSE(ec_sig.empty());
  EXPECT_EQ(expect_signed(call_complete(kPdf, ec_cert, "ecdsa-p256-sha256", ec_sig, ec_done), ec_done), ec_file);
}

TEST(Sign, WritesAContainerLibcryptoVerifiesOverBothRanges) {
  struct Case {
    const char* key;
    const char* cert;
  };
  for (const char* pdf : {"minimal.pdf", "two-revisions.pdf"}) {
    const std::string input = pdf_fixture(pdf);
    for (const Case& c : {Case{"rsa2048.pem", "leaf-rsa2048.pem"}, Case{"rsa2047.pem", "leaf-rsa2047.pem"},
                          Case{"p256.pem", "leaf-p256.pem"}}) {
      SCOPED_TRACE(std::string(pdf) + " " + c.key);
      Handle h;
      const Bytes file = expect_signed(call_sign(input, key_fixture(c.key), key_fixture(c.cert), std::nullopt, h), h);
      // The input is kept whole in front.
      EXPECT_TRUE(std::equal(input.begin(), input.end(), file.begin(),
                             [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }));
      const Parts p = parts_of(file);
      EXPECT_TRUE(cms_verifies(p.container, p.content));
      // Upper-case hex, then "0" up to the ">".
      EXPECT_EQ(p.window.size(), 16'384u);
      EXPECT_EQ(p.window.find_first_not_of("0123456789ABCDEF"), std::string::npos);
      const std::size_t used = p.window.find_last_not_of('0');
      EXPECT_LT(used, 4'000u);
      if (std::string_view(c.key).starts_with("rsa")) {
        EXPECT_EQ(cms_signature(p.container).size(), 256u);
      }
    }
  }
}

TEST(Sign, RefusesAContainerLargerThanTheWindow) {
  const std::string big = key_fixture("leaf-large.pem");
  Handle a, b;
  const int32_t status = call_sign(kPdf, key_fixture("rsa2048.pem"), big, std::nullopt, a);
  EXPECT_EQ(status, 0);
  const std::string error = a.error();
  EXPECT_TRUE(error.starts_with(R"({"kind":"signing","message":"the signature is )")) << error;
  EXPECT_TRUE(error.ends_with(
      R"( bytes but only 8192 were reserved; prepare the document again with a larger signature capacity","step":"sign"})"))
      << error;
  EXPECT_EQ(call_prepare(kPdf, big, "rsa-pkcs1-sha256", b), 0);
  EXPECT_EQ(b.success(), 1u);
}

TEST(Sign, ToolsAcceptTheSignedFile) {
  struct Case {
    const char* pdf;
    const char* key;
    const char* cert;
  };
  for (const Case& c : {Case{"minimal.pdf", "rsa2048.pem", "leaf-rsa2048.pem"},
                        Case{"two-revisions.pdf", "p256.pem", "leaf-p256.pem"}}) {
    SCOPED_TRACE(c.pdf);
    Handle h;
    Bytes file = expect_signed(call_sign(pdf_fixture(c.pdf), key_fixture(c.key), key_fixture(c.cert), std::nullopt, h), h);
    const std::string report = run_on("pdfsig", file);
    EXPECT_NE(report.find("Signature is Valid"), std::string::npos) << report;
    EXPECT_NE(report.find("Total document signed"), std::string::npos) << report;
    EXPECT_NE(run_on("qpdf --check", file).find("exit=0"), std::string::npos);
    // One byte of the signed content changed: a character of the binary
    // comment on the second line, which no reader interprets.
    ASSERT_EQ(file[9], '%');
    file[10] ^= 0x01;
    EXPECT_NE(run_on("pdfsig", file).find("Digest Mismatch"), std::string::npos);
  }
}

}  // namespace
