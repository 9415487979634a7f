// Verifying whole files: the four checks on files the signer and
// libcrypto's CMS writer made, each structural refusal, and hostile input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/sha256.hpp"
#include "support/openssl_check.hpp"
#include "verify/fixtures.hpp"
#include "verify/verify.hpp"

namespace vornask::verify {
namespace {

using namespace testing;

// 2027-01-15 08:00:00 UTC: inside the validity of every fixture made
// without fixed dates.
constexpr std::uint64_t kNow = 1'800'000'000;

// The four outcomes of a report, or the error.
std::string checks_of(const std::string& file, const TrustAnchors& a, std::uint64_t time = kNow) {
  // A refusal and a report are both turned into text, so one expected string can cover either. The
  // time is passed in rather than read from a clock, which keeps the results the same on whatever
  // day the tests run.
  const auto r = verify_document_at(bytes_of(file), a, time);
  if (!r) return r.error().text();
  // Checked on each report that comes through here: `valid` must hold exactly when all four checks
  // passed. A check added to the report has to be joined to this condition.
  EXPECT_EQ(r->valid, r->signature.is_passed() && r->coverage.is_passed() && r->certificate_validity.is_passed() &&
                          r->trust_chain.is_passed());
  EXPECT_EQ(r->not_checked, (std::vector{NotChecked::Revocation, NotChecked::Timestamp}));
  // The order is signature, coverage, certificate validity, chain; a passed check reads `passed`
  // and a failed one gives its reason. The expected strings depend on these positions.
  return outcome_text(r->signature) + " | " + outcome_text(r->coverage) + " | " + outcome_text(r->certificate_validity) +
         " | " + outcome_text(r->trust_chain);
}

const std::string kValid = "passed | passed | passed | passed";
const std::string kUntrusted = "passed | passed | passed | the certificate chain does not reach a supplied trust anchor";

std::string openssl_file(std::string_view key, std::string_view cert, std::vector<std::string> extra = {}) {
  // The callback gets the bytes to be signed and returns the container for them. It captures by
  // reference, so it has to run before this function returns.
  return file_with([&](const std::string& content) { return openssl_container(content, key, cert, extra); });
}

TEST(VerifyDocument, ChecksTheChainUpToAnAnchor) {
  struct Case {
    const char* name;
    std::string file;
    TrustAnchors anchors;
    std::string want;
  };
  const std::string rsa = signed_file("rsa2048.pem", "leaf-rsa2048.pem");
  // The signer's container carries the signer's certificate and no other, so the intermediate is
  // missing from this file unless it is given as an anchor.
  const std::string via_intermediate = signed_file("rsa2048.pem", "leaf-via-intermediate.pem");
  // An anchor may sit at any step of the chain: the leaf, the intermediate or the CA each end it.
  // Issuing is stricter: `leaf-under-leaf.pem` has its issuer as the anchor and is still
  // untrusted, because that issuer is no CA. One fitting anchor is enough, even when it is not the
  // first.
  const Case cases[] = {
      {"RSA 2048 under the CA", rsa, anchors({"ca.pem"}), kValid},
      {"RSA 2047 under the CA", signed_file("rsa2047.pem", "leaf-rsa2047.pem"), anchors({"ca.pem"}), kValid},
      {"P-256 under the CA, two revisions", signed_file("p256.pem", "leaf-p256.pem", "two-revisions.pdf"),
       anchors({"ca.pem"}), kValid},
      {"the CA second of two anchors", rsa, anchors({"other-ca.pem", "ca.pem"}), kValid},
      {"the leaf itself as anchor", rsa, anchors({"leaf-rsa2048.pem"}), kValid},
      {"an unrelated anchor", rsa, anchors({"other-ca.pem"}), kUntrusted},
      {"a self-signed signer", signed_file("rsa2048.pem", "self-signed.pem"), anchors({"ca.pem"}), kUntrusted},
      {"a self-signed anchor", signed_file("rsa2048.pem", "self-signed.pem"), anchors({"self-signed.pem"}), kValid},
      {"issued by a leaf that is no CA", signed_file("rsa2048.pem", "leaf-under-leaf.pem"), anchors({"leaf-p256.pem"}),
       kUntrusted},
      {"the intermediate in a libcrypto container",
       openssl_file("rsa2048.pem", "leaf-via-intermediate.pem", {"intermediate-ca.pem"}), anchors({"ca.pem"}), kValid},
      {"the intermediate missing", via_intermediate, anchors({"ca.pem"}), kUntrusted},
      {"the intermediate as anchor", via_intermediate, anchors({"intermediate-ca.pem"}), kValid},
      {"a libcrypto container with a signing time", openssl_file("p256.pem", "leaf-p256.pem"), anchors({"ca.pem"}),
       kValid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(checks_of(c.file, c.anchors), c.want);
  }
}

TEST(VerifyDocument, ValidityIsInclusiveAndCoversTheWholeChain) {
  // Parsed so that the cases take the bounds from the fixture itself and stay right when it is
  // made again with other dates.
  const auto leaf = *Certificate::from_der(der_of("leaf-rsa2048.pem"));
  const std::string rsa = signed_file("rsa2048.pem", "leaf-rsa2048.pem");
  const std::string expired = signed_file("p256.pem", "leaf-expired.pem");
  const std::string since_1950 = signed_file("p256.pem", "leaf-since-1950.pem");
  const std::string not_yet = "a certificate in the chain is not yet valid";
  const std::string gone = "a certificate in the chain has expired";
  const std::string untrusted = "the certificate chain does not reach a supplied trust anchor";
  constexpr std::uint64_t mid_2020 = 1'593'561'600;  // 2020-07-01
  struct Case {
    const char* name;
    // Refers to the strings above. In the last case it binds a temporary, which lives as long as
    // the array because the array is initialised with braces.
    const std::string& file;
    TrustAnchors anchors;
    std::uint64_t time;
    std::string want;
  };
  // The bound must not lie before 1970, since a negative value would wrap to a far future time in
  // this cast. The leaf valid since 1950 therefore gets its time as a plain 0.
  const auto not_before = static_cast<std::uint64_t>(leaf.not_before());
  const auto not_after = static_cast<std::uint64_t>(leaf.not_after());
  // Both bounds belong to the validity; one second outside either fails. With the leaf as anchor
  // the chain is that one certificate, so the CA's dates play no part. UINT64_MAX must read as
  // expired and not turn negative, and at time 0 a notBefore in 1950 must compare as earlier. At
  // mid-2020 the expired leaf's file fails under the CA, which is not yet valid then, but passes
  // this check under an unrelated anchor, where the signer's certificate alone is judged.
  const Case cases[] = {
      {"at notBefore", rsa, anchors({"leaf-rsa2048.pem"}), not_before, kValid},
      {"a second before", rsa, anchors({"leaf-rsa2048.pem"}), not_before - 1, "passed | passed | " + not_yet + " | passed"},
      {"at notAfter", rsa, anchors({"leaf-rsa2048.pem"}), not_after, kValid},
      {"a second after", rsa, anchors({"leaf-rsa2048.pem"}), not_after + 1, "passed | passed | " + gone + " | passed"},
      {"the last second", rsa, anchors({"leaf-rsa2048.pem"}), UINT64_MAX, "passed | passed | " + gone + " | passed"},
      {"expired", expired, anchors({"ca.pem"}), kNow, "passed | passed | " + gone + " | passed"},
      {"within the leaf, before the CA", expired, anchors({"ca.pem"}), mid_2020,
       "passed | passed | " + not_yet + " | passed"},
      {"unanchored: the signer alone", expired, anchors({"other-ca.pem"}), mid_2020,
       "passed | passed | passed | " + untrusted},
      {"valid since 1950, at 1970", since_1950, anchors({"leaf-since-1950.pem"}), 0, kValid},
      {"not yet valid", signed_file("p256.pem", "leaf-future.pem"), anchors({"ca.pem"}), kNow,
       "passed | passed | " + not_yet + " | passed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(checks_of(c.file, c.anchors, c.time), c.want);
  }
}

// The signed file with its /ByteRange numbers replaced, in a field of the
// same length.
std::string with_byte_range(std::string file, const std::string& numbers) {
  // rfind picks the last such entry in the file; 12 is the length of `/ByteRange [`, so `at` is
  // the first character after the bracket.
  const std::size_t at = file.rfind("/ByteRange [") + 12;
  const std::size_t end = file.find(']', at);
  // Longer numbers could not keep the field's length, and the unsigned padding count below would
  // wrap.
  EXPECT_LE(numbers.size(), end - at);
  // Padding with blanks keeps the file's length, so the window, the cross-reference offsets and
  // the numbers left unchanged stay true.
  file.replace(at, end - at, numbers + std::string(end - at - numbers.size(), ' '));
  return file;
}

// The four numbers are two pairs of start and length. What lies between the end of the first range
// and the start of the second is the signature window.
std::array<std::uint64_t, 4> byte_range_of(const std::string& file) {
  std::array<std::uint64_t, 4> br{};
  const std::size_t at = file.rfind("/ByteRange [");
  std::sscanf(file.c_str() + at, "/ByteRange [%lu %lu %lu %lu]", &br[0], &br[1], &br[2], &br[3]);
  return br;
}

// The signature check hashes the bytes the ranges name, while coverage judges whether those ranges
// enclose the window and reach both ends of the file, so either can fail alone. The `/ByteRange`
// text itself lies in the signed bytes; rewriting it changes the digest as well.
TEST(VerifyDocument, CoverageAndSignatureJudgeTheByteRangeApart) {
  const std::string file = signed_file("rsa2048.pem", "leaf-rsa2048.pem");
  const auto [a, b, c, d] = byte_range_of(file);
  // With the first range starting at 0, its length b is also the offset of the signature window.
  ASSERT_EQ(a, 0u);
  auto numbers = [](std::uint64_t w, std::uint64_t x, std::uint64_t y, std::uint64_t z) {
    return std::to_string(w) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z);
  };
  const std::string digest = "the digest the signature covers is not the digest of the signed bytes";
  const std::string outside = "the signed ranges do not lie inside the document";
  const std::string short_of_end = "the signed range does not reach the end of the file";
  struct Case {
    const char* name;
    std::string file;
    std::string want;
  };
  std::string flipped = file;
  // `stream\n` has 7 characters, so + 8 is the second byte of the stream's data. Flipping one bit
  // keeps the length, so the ranges still fit and the digest alone is off.
  flipped[flipped.find("stream\n") + 8] ^= 0x01;  // a content-stream byte
  // `resuming late` also takes one off the length, so the end still fits and the start is what is
  // wrong. In `past the address space`, c plus UINT64_MAX - c + 1 is 2^64, which wraps to 0; an
  // unchecked sum would seem to lie within the file. An appended byte leaves the signature good,
  // because the signed bytes are the same, and fails coverage.
  const Case cases[] = {
      {"as signed", file, kValid},
      {"a content-stream byte changed", flipped, digest + " | passed | passed | passed"},
      {"one byte appended", file + "\n", "passed | " + short_of_end + " | passed | passed"},
      {"starting at 1", with_byte_range(file, numbers(1, b, c, d)),
       digest + " | the signed range does not start at the beginning of the file | passed | passed"},
      {"stopping short of the window", with_byte_range(file, numbers(0, b - 1, c, d)),
       digest + " | the signed range does not run up to the signature window | passed | passed"},
      {"resuming late", with_byte_range(file, numbers(0, b, c + 1, d - 1)),
       digest + " | the signed range does not resume immediately after the signature window | passed | passed"},
      {"past the address space", with_byte_range(file, numbers(0, b, c, UINT64_MAX - c + 1)),
       outside + " | the second signed range runs past the end of the address space | passed | passed"},
      {"past the end", with_byte_range(file, numbers(0, b, c, d + 1)),
       outside + " | " + short_of_end + " | passed | passed"},
      {"short of the end", with_byte_range(file, numbers(0, b, c, d - 1)),
       digest + " | " + short_of_end + " | passed | passed"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(checks_of(k.file, anchors({"ca.pem"})), k.want);
  }
  EXPECT_FALSE(range::covered_bytes(bytes_of(file), {0, UINT64_MAX, 0, 0}));
  // Starting at the very end is not enough to be inside: with a length of 1 the range needs a byte
  // that is not there, so start and length have to be judged together.
  EXPECT_FALSE(range::covered_bytes(bytes_of(file), {file.size(), 1, 0, 0}));
  // Two bytes from 1 and two from 4 are joined without the gap: `bc` and `ef`. The second range
  // stops exactly at the end, which is allowed.
  EXPECT_EQ(range::covered_bytes(bytes_of(std::string_view("abcdef")), {1, 2, 4, 2}), vec("bcef"));
}

TEST(VerifyDocument, ChecksTheSignatureWithKeysOfTheAcceptedKindsAndSizes) {
  const std::string wrong = "the signature does not check out against the certificate's public key";
  // A container in the signer's shape over the signed ranges, its
  // signature made by libcrypto with `key` (or given).
  auto shaped = [](std::string_view cert, bool ecdsa, std::string_view key, ByteVec signature = {}) {
    // Captured by value because the callback outlives this call. The string views stay usable
    // since the cases pass string literals.
    return [=](const std::string& content) {
      const auto d = crypto::sha256(bytes_of(content));
      ContainerParts parts = signer_shape(der_of(cert), ByteVec(d.begin(), d.end()), ecdsa);
      // The signature is made over the attributes under the SET tag, not over the document's
      // bytes; the document comes in through the digest attribute.
      const ByteVec attrs = tlv(der::tags::set, cat(*parts.signers[0].signed_attrs));
      // With a key the signature is really made, so a refusal is down to the key's size or the
      // algorithm named. An empty key name selects the bytes given instead.
      parts.signers[0].signature = key.empty() ? signature : vornask::testing::outside_signature(key, attrs);
      return parts.encode();
    };
  };
  struct Case {
    const char* name;
    std::function<ByteVec(const std::string&)> make;
    std::string want;  // the signature check
  };
  // The size bounds are probed from outside: 2046 and 8193 bits are refused, 4097 bits pass, and
  // 2047 bits pass in the chain test above. The 256 garbage bytes have the length of a real RSA
  // 2048 signature, so their length alone does not give them away.
  const Case cases[] = {
      {"RSA 2048", shaped("leaf-rsa2048.pem", false, "rsa2048.pem"), "passed"},
      {"RSA 2046: below the floor", shaped("leaf-rsa2046.pem", false, "rsa2046.pem"), wrong},
      {"RSA 4097: past what the signer takes", shaped("leaf-rsa4097.pem", false, "rsa4097.pem"), "passed"},
      {"RSA 8193: above the ceiling", shaped("leaf-rsa8193.pem", false, "rsa8193.pem"), wrong},
      {"RSA, garbage", shaped("leaf-rsa2048.pem", false, "", ByteVec(256, 0x5A)), wrong},
      {"ECDSA, garbage", shaped("leaf-p256.pem", true, "", ByteVec(70, 0x30)), wrong},
      // The algorithm the container names must be the key's.
      {"an ECDSA container over an RSA key", shaped("leaf-rsa2048.pem", true, "rsa2048.pem"), wrong},
      {"an RSA container over a P-256 key", shaped("leaf-p256.pem", false, "p256.pem"), wrong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The other three checks must pass even when the signature is bad, so a failing check may not
    // cut the rest short.
    EXPECT_EQ(checks_of(file_with(c.make), anchors({"ca.pem"})), c.want + " | passed | passed | passed");
  }
}

// A one-page document with an interactive form (object 4) and the objects
// from 5 on; its catalog names the form unless told otherwise.
std::string form_document(const std::string& form, const std::vector<std::string>& objects,
                          const std::string& acro_form = "/AcroForm 4 0 R") {
  signing::testing::PdfBuilder b;
  b.object(1, "<</Type /Catalog/Pages 2 0 R" + acro_form + ">>")
      .object(2, "<</Type /Pages/Kids [3 0 R]/Count 1>>")
      .object(3, "<</Type /Page/Parent 2 0 R/MediaBox [0 0 612 792]>>")
      .object(4, form);
  // objects[0] becomes object 5, objects[1] object 6, and so on; the references written in the
  // cases rely on this numbering.
  for (std::size_t i = 0; i < objects.size(); ++i) b.object(static_cast<std::uint32_t>(5 + i), objects[i]);
  // /Size is one more than the highest object number: with two extra objects the last is 6 and the
  // size 7.
  b.section("/Size " + std::to_string(5 + objects.size()) + "/Root 1 0 R");
  return b.finish();
}

// Points at object 6, so the signature has to be the second entry in `objects`.
const std::string kField = "<</FT /Sig/V 6 0 R>>";
std::string signature_dict(const std::string& entries) { return "<</Type /Sig" + entries + ">>"; }
// Enough to be found as a signature: the single zero byte in /Contents passes the window's rules,
// and the refusal then comes from the container parser.
const std::string kSignature = signature_dict("/SubFilter /adbe.pkcs7.detached/ByteRange [0 1 2 3]/Contents <00>");

TEST(VerifyDocument, RefusesWhatItCannotCheck) {
  const std::string unsupported = "unsupported signature structure: ";
  const std::string malformed = "malformed signature: ";
  const std::string none = "the document carries no signature";
  const std::string signed_rsa = signed_file("rsa2048.pem", "leaf-rsa2048.pem");
  // Swaps text for text of the same length, so the cross-reference offsets stay right and the
  // refusal comes from the changed entry. The two expectations catch a pattern that is gone or a
  // length that differs.
  auto edited = [&](std::string_view from, std::string_view to) {
    std::string f = signed_rsa;
    const std::size_t at = f.rfind(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(from.size(), to.size());
    return f.replace(at, from.size(), to);
  };
  // The array's closing bracket turned into the end of a literal string.
  auto as_string_value = [](std::string f) {
    // Called after the opening bracket was turned into a parenthesis. With both ends changed the
    // value is a complete literal string, and the dictionary around it still parses.
    f[f.find(']', f.rfind("/ByteRange ("))] = ')';
    return f;
  };
  std::string fields_1025 = "<</Fields [";
  // Each entry names the same field, yet the expected error is the cap and not a second signature,
  // so the entries are counted before the fields are looked at.
  for (int i = 0; i < 1'025; ++i) fields_1025 += "5 0 R ";
  fields_1025 += "]>>";
  struct Case {
    const char* name;
    std::string file;
    std::string want;
  };
  // The search goes from the catalog to the form, its fields and /V: a missing step means no
  // signature, a step of the wrong type a malformed PDF. Offsets in these messages count from the
  // start of the value read; in `[5]` the 5 is at 1. `/Contents <3` relies on the container's
  // first byte, the SEQUENCE tag 0x30, and blanking the first ten zeros of the range leaves three
  // numbers.
  const Case cases[] = {
      {"not a PDF", "%PDX", "not a PDF: the file does not start with a %PDF- version header"},
      {"no form", signing::testing::fixture("minimal.pdf"), none},
      {"a form without /Fields", form_document("<<>>", {}), none},
      {"a signature field without /V", form_document("<</Fields [5 0 R]>>", {"<</FT /Sig>>"}), none},
      {"a signed text field", form_document("<</Fields [5 0 R]>>", {"<</FT /Tx/V 6 0 R>>", kSignature}), none},
      {"a form written in the catalog", form_document("<<>>", {}, "/AcroForm <</Fields []>>"),
       "malformed PDF at byte offset 0: the catalog's /AcroForm"},
      {"/Fields not an array", form_document("<</Fields 5 0 R>>", {kField, kSignature}),
       "malformed PDF at byte offset 0: the interactive form's /Fields"},
      {"a field that is no reference", form_document("<</Fields [5]>>", {kField, kSignature}),
       "malformed PDF at byte offset 1: an entry of the /Fields array"},
      {"/V written in the field", form_document("<</Fields [5 0 R]>>", {"<</FT /Sig/V <<>>>>"}),
       "malformed PDF at byte offset 0: a signature field's /V"},
      {"two signed fields", form_document("<</Fields [5 0 R 7 0 R]>>", {kField, kSignature, kField}),
       unsupported + "a document carrying more than one signature"},
      {"1,025 fields", form_document(fields_1025, {kField, kSignature}),
       "limit exceeded while reading the signature: entries in the interactive form's /Fields array (cap 1024)"},
      {"another /SubFilter", edited("/adbe.pkcs7.detached", "/ETSI.CAdES.detached"),
       unsupported + "a signature whose /SubFilter is not adbe.pkcs7.detached"},
      {"no /SubFilter", edited("/SubFilter", "/SubFilteX"),
       unsupported + "a signature whose /SubFilter is not adbe.pkcs7.detached"},
      {"no /Contents", edited("/Contents <", "/Contentz <"), malformed + "a /Contents entry in the signature dictionary"},
      {"a literal /Contents",
       form_document("<</Fields [5 0 R]>>", {kField, signature_dict("/SubFilter /adbe.pkcs7.detached/Contents (00)")}),
       malformed + "a /Contents value that is a hexadecimal string"},
      {"a digit turned G", edited("/Contents <3", "/Contents <G"), malformed + "a /Contents string of hexadecimal digits only"},
      {"10 MB of /Contents",
       form_document("<</Fields [5 0 R]>>",
                     {kField, signature_dict("/SubFilter /adbe.pkcs7.detached/Contents <" + std::string(10'000'000, '0') + ">")}),
       "limit exceeded while reading the signature: bytes in the signature window (cap 65536)"},
      {"a zero container", form_document("<</Fields [5 0 R]>>", {kField, kSignature}),
       malformed + "a CMS ContentInfo structure"},
      {"no /ByteRange", edited("/ByteRange", "/ByteRangX"), malformed + "a /ByteRange entry in the signature dictionary"},
      {"three /ByteRange numbers", edited("[0000000000 ", "[           "), malformed + "a /ByteRange array of exactly four fields"},
      {"a /ByteRange that is no array", as_string_value(edited("/ByteRange [", "/ByteRange (")),
       "malformed PDF at byte offset 0: the signature's /ByteRange"},
      {"100,000 nested arrays",
       form_document("<</Fields [5 0 R]>>",
                     {kField, signature_dict("/SubFilter /adbe.pkcs7.detached/Deep " + std::string(100'000, '[') +
                                             std::string(100'000, ']'))}),
       "limit exceeded while reading the document: dictionary/array nesting (cap 64)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(checks_of(c.file, anchors({"ca.pem"})), c.want);
  }
}

TEST(VerifyDocument, CutFilesEndInAnError) {
  const std::string file = signed_file("p256.pem", "leaf-p256.pem");
  const TrustAnchors trusted = anchors({"ca.pem"});
  // The second number is the length of a range that starts at 0, hence the offset of the window.
  const std::size_t window = byte_range_of(file)[1];
  const std::size_t trailer = file.rfind("trailer");
  struct Case {
    const char* name;
    std::size_t length;
  };
  // These four cuts must be refused outright, whereas the loop below also accepts a report.
  for (const Case& c : {Case{"in the header", 4}, Case{"in the first object", 120}, Case{"in the window", window + 100},
                        Case{"in the trailer", trailer + 12}}) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(c.length));
    EXPECT_FALSE(verify_document_at(prefix, trusted, kNow));
  }
  // Every prefix, as a copy of exactly its length for the sanitizers: an
  // error, or a report whose coverage fails.
  for (std::size_t n = 0; n < file.size(); ++n) {
    const std::vector<std::uint8_t> prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
    const auto r = verify_document_at(prefix, trusted, kNow);
    // A report can come back when the cut takes so little that the document still parses; the
    // signed range then runs past the end, and coverage has to say so.
    if (r) {
      EXPECT_FALSE(r->coverage.is_passed()) << n;
    }
  }
}

}  // namespace
}  // namespace vornask::verify
