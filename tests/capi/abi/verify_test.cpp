// Verification through the C function: the report of a valid file, the
// first failed check as the error with the report kept beside it, and the
// anchors and documents it refuses. pdfsig judges the same tampered files.
#include <gtest/gtest.h>
#include <vornask.h>

#include <string>
#include <string_view>
#include <vector>

#include "capi/abi/handle.hpp"
#include "capi/abi/signing_calls.hpp"
#include "support/key_fixtures.hpp"
#include "support/openssl_check.hpp"

namespace {

using namespace vornask::testing;

// report() compares outcomes with this text, so a passing one must be spelled exactly this way,
// without spaces, for `valid` to come out true.
const std::string kPassed = R"({"status":"passed"})";

// The report's text with the four outcomes given, as the library writes it.
std::string report(const std::string& signature, const std::string& coverage, const std::string& validity,
                   const std::string& trust) {
  // Derived rather than passed in: a single outcome that differs from kPassed, such as failed(...)
  // for trust, ends the text in "valid":false.
  const bool valid = signature == kPassed && coverage == kPassed && validity == kPassed && trust == kPassed;
  // The callers compare the JSON as one string, so the alphabetical key order and the missing
  // spaces are part of what is tested.
  return R"({"certificateValidity":)" + validity + R"(,"coverage":)" + coverage +
         R"(,"notChecked":["revocation","timestamp"],"signature":)" + signature + R"(,"trustChain":)" + trust +
         R"(,"valid":)" + (valid ? "true" : "false") + "}";
}
// The reason goes in without JSON escaping, so it must hold no quote or backslash.
std::string failed(std::string_view reason) { return R"({"reason":")" + std::string(reason) + R"(","status":"failed"})"; }

// Has to stay below kPassed: initialisers in one source file run in order of definition, and this
// one reads that string.
const std::string kValidReport = report(kPassed, kPassed, kPassed, kPassed);

// Signs in a single call. The expectations are not fatal, so after a failed signing the caller
// still gets whatever pdf_of returns, and h.error() in the output tells why.
Bytes one_step(std::string_view key, std::string_view cert, std::string_view pdf = "minimal.pdf") {
  Handle h;
  EXPECT_EQ(call_sign(pdf_fixture(pdf), key_fixture(key), key_fixture(cert), std::nullopt, h), 0);
  EXPECT_EQ(h.success(), 1u) << h.error();
  return pdf_of(h);
}

// Prepared, signed outside with `key` (or given `signature`), completed.
Bytes two_step(std::string_view key, std::string_view cert, std::string_view algorithm,
               std::optional<Bytes> signature = std::nullopt) {
  const std::string pdf = pdf_fixture("minimal.pdf");
  // The completing call repeats this document, certificate and algorithm; only the signature over
  // r.to_be_signed comes in from outside.
  const Record r = prepared(pdf, key_fixture(cert), algorithm);
  Handle h;
  // A given signature is expected to be accepted even when it is garbage. That lets a test build a
  // well-formed file whose signature is wrong and leave the finding to verification.
  EXPECT_EQ(call_complete(pdf, key_fixture(cert), algorithm,
                          signature ? *signature : outside_signature(key, r.to_be_signed), h),
            0);
  EXPECT_EQ(h.success(), 1u) << h.error();
  return pdf_of(h);
}

// A verified file: the report, the diagnostics of an empty list, no error.
void expect_valid(const Bytes& file, std::string_view anchors) {
  Handle h;
  EXPECT_EQ(call_verify(file, anchors, h), 0);
  EXPECT_EQ(h.success(), 1u);
  EXPECT_EQ(h.error(), "");
  EXPECT_EQ(h.diagnostics(), R"({"items":[]})");
  EXPECT_EQ(h.json(), kValidReport);
  // Verification only reads the file, so the handle carries no PDF.
  EXPECT_TRUE(pdf_of(h).empty());
}

// A failed verification: status 0, the error record, and the report (or
// no JSON when no report was made).
void expect_failed_verify(const Bytes& file, std::string_view anchors, std::string_view kind,
                          std::string_view message, const std::string& json) {
  Handle h;
  // Status 0 means that the call ran; the verdict is in `success`. A failed verification is
  // therefore not a failed call.
  EXPECT_EQ(call_verify(file, anchors, h), 0);
  EXPECT_EQ(h.success(), 0u);
  EXPECT_EQ(h.error(), record(kind, message, "verify"));
  EXPECT_EQ(h.json(), json);
  // An empty string, unlike the `{"items":[]}` that a passing file gives.
  EXPECT_EQ(h.diagnostics(), "");
  EXPECT_TRUE(pdf_of(h).empty());
}

TEST(Verify, PassesTheSignersFiles) {
  struct Case {
    const char* name;
    Bytes file;
    const char* anchor;
  };
  // The files are signed while this array is built, before the loop sets its trace, so a signing
  // failure shows without a case name. The last row supplies only the signer's own certificate and
  // still expects the trust chain to pass.
  const Case cases[] = {
      {"RSA 2048", one_step("rsa2048.pem", "leaf-rsa2048.pem"), "ca.pem"},
      {"RSA 2047", one_step("rsa2047.pem", "leaf-rsa2047.pem"), "ca.pem"},
      {"P-256, two revisions", one_step("p256.pem", "leaf-p256.pem", "two-revisions.pdf"), "ca.pem"},
      {"RSA 2048, two steps", two_step("rsa2048.pem", "leaf-rsa2048.pem", "rsa-pkcs1-sha256"), "ca.pem"},
      {"RSA 2047, two steps", two_step("rsa2047.pem", "leaf-rsa2047.pem", "rsa-pkcs1-sha256"), "ca.pem"},
      {"P-256, two steps", two_step("p256.pem", "leaf-p256.pem", "ecdsa-p256-sha256"), "ca.pem"},
      {"the leaf as anchor", one_step("p256.pem", "leaf-p256.pem"), "leaf-p256.pem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_valid(c.file, key_fixture(c.anchor));
  }
}

TEST(Verify, AnUntrustedChainFailsWithTheWholeReport) {
  const std::string untrusted = "the certificate chain does not reach a supplied trust anchor";
  // Trust is the only outcome that fails: the other three are still judged and reported as passed.
  const std::string json = report(kPassed, kPassed, kPassed, failed(untrusted));
  struct Case {
    const char* name;
    Bytes file;
    const char* anchor;
  };
  // The last row supplies leaf-p256.pem, which the test above accepts as anchor for its own
  // signature. Here it would have to vouch for another certificate, and that is refused.
  const Case cases[] = {
      {"an unrelated anchor", one_step("rsa2048.pem", "leaf-rsa2048.pem"), "other-ca.pem"},
      {"a self-signed signer", one_step("rsa2048.pem", "self-signed.pem"), "ca.pem"},
      {"an issuer that is no CA", one_step("rsa2048.pem", "leaf-under-leaf.pem"), "leaf-p256.pem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_failed_verify(c.file, key_fixture(c.anchor), "trust_chain", untrusted, json);
  }
}

TEST(Verify, ATamperedFileFailsTheCheckItBreaks) {
  const std::string digest = "the digest the signature covers is not the digest of the signed bytes";
  const std::string short_of_end = "the signed range does not reach the end of the file";
  const std::string not_at_start = "the signed range does not start at the beginning of the file";
  const std::string wrong = "the signature does not check out against the certificate's public key";
  const Bytes file = one_step("rsa2048.pem", "leaf-rsa2048.pem");
  // One character per byte, so offsets found in this text are valid in the byte copies below.
  const std::string text(file.begin(), file.end());

  Bytes flipped = file;
  // Turns the H (0x48) into I (0x49). The length stays the same, so the /ByteRange still fits and
  // only the digest is wrong.
  flipped[text.find("(Hello)") + 1] ^= 0x01;  // a byte of the content stream
  Bytes appended = file;
  // The new byte lies behind the signed range: the digest still matches, and coverage alone fails.
  appended.push_back('\n');
  Bytes from_one = file;
  // "/ByteRange [" is 12 characters long, so +21 is the tenth digit: 0000000000 becomes
  // 0000000001. The first byte of the file drops out of the signed bytes, which breaks the digest
  // as well as the coverage.
  from_one[text.rfind("/ByteRange [") + 21] = '1';  // the last digit of its first, zero-padded number
  struct Case {
    const char* name;
    Bytes file;
    const char* kind;
    std::string message;
    std::string json;
  };
  // The third row fails two checks: the error names the signature, the report keeps both reasons.
  const Case cases[] = {
      {"a content byte changed", flipped, "signature", digest, report(failed(digest), kPassed, kPassed, kPassed)},
      {"a byte appended", appended, "coverage", short_of_end, report(kPassed, failed(short_of_end), kPassed, kPassed)},
      {"a /ByteRange starting at 1", from_one, "signature", digest,
       report(failed(digest), failed(not_at_start), kPassed, kPassed)},
      {"a garbage signature", two_step("rsa2048.pem", "leaf-rsa2048.pem", "rsa-pkcs1-sha256", Bytes(256, 0x42)),
       "signature", wrong, report(failed(wrong), kPassed, kPassed, kPassed)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_failed_verify(c.file, key_fixture("ca.pem"), c.kind, c.message, c.json);
    // pdfsig agrees with the signature check.
    const std::string tool = run_on("pdfsig", c.file);
    // Compared as two booleans, so the tool must also withhold its "Valid" where the signature is
    // expected to fail. For the appended byte it must still say "Valid", since only coverage fails
    // there.
    EXPECT_EQ(tool.find("Signature is Valid") != std::string::npos, c.json.find(R"("signature":{"status":"passed"})") != std::string::npos)
        << tool;
  }
}

TEST(Verify, JudgesValidityAtTheSystemTime) {
  struct Case {
    const char* cert;
    std::string message;
  };
  // No time is handed to call_verify, so the fixtures have to lie clearly outside their dates
  // whenever the test runs. Signing with them is expected to succeed; the dates count at
  // verification.
  for (const Case& c : {Case{"leaf-expired.pem", "a certificate in the chain has expired"},
                        Case{"leaf-future.pem", "a certificate in the chain is not yet valid"}}) {
    SCOPED_TRACE(c.cert);
    // The trust chain still passes: a wrong date does not keep the chain from reaching ca.pem.
    expect_failed_verify(one_step("p256.pem", c.cert), key_fixture("ca.pem"), "certificate_validity", c.message,
                         report(kPassed, kPassed, failed(c.message), kPassed));
  }
}

TEST(Verify, ReadsTheAnchorsBeforeTheDocument) {
  const std::string none = "no trust anchor was supplied; verification needs at least one certificate to trust";
  const std::string not_pem = "the trust-anchor file is not PEM text containing `CERTIFICATE` blocks";
  std::string many;
  // One more than the cap of 64. All are copies of one fixture, so repeated certificates count
  // too.
  for (int i = 0; i < 65; ++i) many += key_fixture("small-p256.pem");
  struct Case {
    const char* name;
    std::string anchors;
    std::string message;
  };
  // Blank text counts as no anchor at all, while a PEM block of another type gets the same message
  // as text without PEM.
  const Case cases[] = {
      {"blanks", " \r\n\t ", none},
      {"a key block", key_fixture("p256.pem"), not_pem},
      {"no PEM", "hello", not_pem},
      {"65 certificates", many, "limit exceeded while reading the signature: trust anchors (cap 64)"},
  };
  // Would be refused as a document too, so an error of kind "anchors" shows that the anchors were
  // read first.
  const std::string not_a_pdf = "not a pdf";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_failed_verify(Bytes(not_a_pdf.begin(), not_a_pdf.end()), c.anchors, "anchors", c.message, "");
  }
}

TEST(Verify, NamesADocumentItCannotVerify) {
  const std::string unsigned_pdf = pdf_fixture("minimal.pdf");
  const std::string ca = key_fixture("ca.pem");
  // No check can run without a signature, hence no report rather than one with failed outcomes.
  expect_failed_verify(Bytes(unsigned_pdf.begin(), unsigned_pdf.end()), ca, "document",
                       "the document carries no signature", "");
  Bytes two = one_step("rsa2048.pem", "leaf-rsa2048.pem");
  const std::string text(two.begin(), two.end());
  // The 3 sits at offset 11 of the search text and becomes G, which is no hexadecimal digit.
  // Searching for `<3` finds a hex string that opens with the DER SEQUENCE byte 0x30, and rfind
  // takes the last one in the file.
  two[text.rfind("/Contents <3") + 11] = 'G';
  expect_failed_verify(two, ca, "document", "malformed signature: a /Contents string of hexadecimal digits only", "");
}

}  // namespace
