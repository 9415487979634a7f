/*
 * Verifies the single detached signature of a PDF and reports on four checks. The path runs from
 * the form field to the signature dictionary, its /Contents window and the container decoded from
 * it, and then to the checks. Trouble on the way to the checks returns an error, while a check
 * that does not hold becomes a failed outcome inside a normal report. The checks do not stop one
 * another, so a report can show several failures at once. The time is a parameter of the inner
 * entry point, and the outer one supplies the clock.
 */
#include "verify/verify.hpp"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/crypto/primitives.hpp"
#include "platform/crypto/sha256.hpp"
#include "signing/document.hpp"
#include "signing/object.hpp"
#include "verify/container.hpp"

namespace vornask::verify {

namespace {

namespace crypto = platform::crypto;

// Returns a bare std::unexpected, which converts to whichever Result type the calling function
// has.
std::unexpected<VerifyError> pdf_error(signing::SigningError e) { return std::unexpected(VerifyError::pdf(std::move(e))); }

// The signature dictionary of the one signed signature field: its object
// number and the dictionary.
struct SignatureField {
  std::uint32_t object = 0;
  signing::Dict dict;
};

// Walks catalog, /AcroForm and /Fields to the field whose /V is set. A missing link on that way
// means NoSignature; a link that is there but does not read is a PDF error.
Result<SignatureField> find_signature(const signing::PdfDocument& doc) {
  auto catalog = doc.dict_at(doc.root.number);
  if (!catalog) return pdf_error(catalog.error());
  auto form_ref = catalog->get_ref("AcroForm", "the catalog's /AcroForm");
  if (!form_ref) return pdf_error(form_ref.error());
  // The outer result tells whether the entry could be read, the inner optional whether it exists
  // at all.
  if (!*form_ref) return std::unexpected(VerifyError(VerifyError::NoSignature{}));
  auto form = doc.dict_at((*form_ref)->number);
  if (!form) return pdf_error(form.error());
  const auto fields_value = form->get("Fields");
  if (!fields_value) return std::unexpected(VerifyError(VerifyError::NoSignature{}));
  auto fields = signing::object::array_elements(doc.bytes, *fields_value, "the interactive form's /Fields");
  if (!fields) return pdf_error(fields.error());
  // Checked before the loop, which looks up an object for each entry.
  if (fields->size() > max_form_fields) {
    return std::unexpected(VerifyError::limit_exceeded("entries in the interactive form's /Fields array", max_form_fields));
  }
  std::optional<std::uint32_t> found;
  // Runs through all entries even after a match, both to notice a second signature and because an
  // unreadable later entry is an error too.
  for (const signing::Span entry : *fields) {
    auto ref = signing::object::parse_ref(doc.bytes, entry, "an entry of the /Fields array");
    if (!ref) return pdf_error(ref.error());
    auto field = doc.dict_at(ref->number);
    if (!field) return pdf_error(field.error());
    const auto type = field->get("FT");
    if (!type || field->text(*type) != "/Sig") continue;
    auto value = field->get_ref("V", "a signature field's /V");
    if (!value) return pdf_error(value.error());
    // A signature field without a value is an empty place to sign, not a signature.
    if (!*value) continue;
    if (found) return std::unexpected(VerifyError::unsupported("a document carrying more than one signature"));
    found = (*value)->number;
  }
  if (!found) return std::unexpected(VerifyError(VerifyError::NoSignature{}));
  auto dict = doc.dict_at(*found);
  if (!dict) return pdf_error(dict.error());
  return SignatureField{*found, std::move(*dict)};
}

// Passes only if the two ranges cover the whole file except the window. With a file of 1,000 bytes
// and a window at [400, 600), the one accepted /ByteRange is [0 400 600 400].
CheckOutcome coverage(const std::array<std::uint64_t, 4>& r, std::uint64_t window_start, std::uint64_t window_end,
                      std::uint64_t file_length) {
  if (r[0] != 0) return CheckOutcome::failed("the signed range does not start at the beginning of the file");
  if (r[1] != window_start) return CheckOutcome::failed("the signed range does not run up to the signature window");
  if (r[2] != window_end) {
    return CheckOutcome::failed("the signed range does not resume immediately after the signature window");
  }
  // Tested ahead of the addition below, which could otherwise wrap around.
  if (r[3] > std::numeric_limits<std::uint64_t>::max() - r[2]) {
    return CheckOutcome::failed("the second signed range runs past the end of the address space");
  }
  if (r[2] + r[3] != file_length) return CheckOutcome::failed("the signed range does not reach the end of the file");
  return CheckOutcome::passed();
}

// Ties the document to the signature in two steps: the covered bytes must hash to the
// messageDigest value, and the signature must verify over the signed attributes that carry this
// value. Either step alone would leave the file's content or the signer's key unproven.
CheckOutcome signature_check(Bytes file, const std::array<std::uint64_t, 4>& byte_range, const Container& c) {
  // Does its own bounds test, because this check also runs when coverage has failed.
  const auto covered = range::covered_bytes(file, byte_range);
  if (!covered) return CheckOutcome::failed("the signed ranges do not lie inside the document");
  const crypto::Sha256 digest = crypto::sha256(*covered);
  if (!std::ranges::equal(digest, c.message_digest)) {
    return CheckOutcome::failed("the digest the signature covers is not the digest of the signed bytes");
  }
  auto verified = signature::verify_with(c.signer, c.algorithm, c.signed_attributes, c.signature);
  if (!verified) return CheckOutcome::failed(verified.error());
  return CheckOutcome::passed();
}

bool same_der(const Certificate& a, const Certificate& b) { return std::ranges::equal(a.der(), b.der()); }

// One certificate's validity at the time, both ends included. Certificate
// times before 1970 are negative and compare as such.
CheckOutcome validity_at(const Certificate& c, std::uint64_t time) {
  constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  // The sign is tested before the cast. A negative start turned unsigned would be a huge number
  // and make the certificate look not yet valid; as it is, a start at or before 1970 has passed
  // for any time given here.
  const bool before = c.not_before() > 0 && time < static_cast<std::uint64_t>(c.not_before());
  // A negative end needs the same care: -1 cast to unsigned is 18446744073709551615, and the
  // certificate would seem never to expire.
  const bool after = time > max || (c.not_after() < 0 || time > static_cast<std::uint64_t>(c.not_after()));
  if (before) return CheckOutcome::failed("a certificate in the chain is not yet valid");
  if (after) return CheckOutcome::failed("a certificate in the chain has expired");
  return CheckOutcome::passed();
}

}  // namespace

namespace range {

// Returns the four numbers as written, as two pairs of offset and length. Whether they fit the
// file is left to coverage and covered_bytes.
Result<std::array<std::uint64_t, 4>> parse_byte_range(const signing::Dict& signature) {
  const auto value = signature.get("ByteRange");
  if (!value) return std::unexpected(VerifyError::malformed("a /ByteRange entry in the signature dictionary"));
  const Bytes in = signature.input();
  auto elements = signing::object::array_elements(in, *value, "the signature's /ByteRange");
  if (!elements) return pdf_error(elements.error());
  if (elements->size() != 4) return std::unexpected(VerifyError::malformed("a /ByteRange array of exactly four fields"));
  std::array<std::uint64_t, 4> numbers{};
  for (std::size_t i = 0; i < 4; ++i) {
    auto n = signing::object::parse_uint(in, (*elements)[i], "a /ByteRange field");
    if (!n) return pdf_error(n.error());
    numbers[i] = *n;
  }
  return numbers;
}

// Joins the two ranges into one buffer, in array order; nothing is returned if either one leaves
// the file.
std::optional<ByteVec> covered_bytes(Bytes file, const std::array<std::uint64_t, 4>& r) {
  for (std::size_t i = 0; i < 4; i += 2) {
    // The first half rules out wraparound, so the sum in the second half can be trusted. Since
    // both lengths are then at most the file size, the reserve below is bounded by twice that
    // size.
    if (r[i + 1] > std::numeric_limits<std::uint64_t>::max() - r[i] || r[i] + r[i + 1] > file.size()) return std::nullopt;
  }
  ByteVec out;
  out.reserve(r[1] + r[3]);
  for (std::size_t i = 0; i < 4; i += 2) {
    const Bytes part = file.subspan(r[i], r[i + 1]);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

}  // namespace range

namespace signature {

// Serves both the document signature and the links of the chain. Apart from the unused-bits case,
// all refusals share one text, so a key of the wrong kind or size reads the same as a wrong
// signature.
std::expected<void, Phrase> verify_with(const Certificate& certificate, signing::SignatureAlgorithm algorithm,
                                        Bytes message, Bytes signature) {
  if (certificate.key_unused_bits() != 0) return std::unexpected(Phrase("the certificate's public key is not a whole number of bytes"));
  const Phrase refused = "the signature does not check out against the certificate's public key";
  const auto key = crypto::PublicKey::from_spki(certificate.spki());
  if (!key) return std::unexpected(refused);
  // The algorithm dictates the key: an RSA scheme needs an RSA key within the size limits, both
  // ends included, and the other scheme needs a P-256 key. Without this test a signature could be
  // tried with a key of a kind its algorithm does not name.
  const bool fits = algorithm == signing::SignatureAlgorithm::RsaPkcs1Sha256
                        ? key->kind() == crypto::KeyKind::rsa && key->bits() >= rsa_min_bits && key->bits() <= rsa_max_bits
                        : key->kind() == crypto::KeyKind::ec_p256;
  if (!fits || !key->verify(message, signature)) return std::unexpected(refused);
  return {};
}

}  // namespace signature

namespace chain {

// Finds a CA certificate whose subject equals the current issuer name byte for byte and whose key
// verifies the current certificate. Null when there is none, or when the current certificate's own
// signature is of a kind that cannot be checked.
const Certificate* find_issuer(const Certificate& current, std::span<const Certificate> others,
                               const TrustAnchors& anchors) {
  const auto algorithm = current.signature_algorithm();
  if (!algorithm || current.signature_unused_bits() != 0) return nullptr;
  auto qualifies = [&](const Certificate& candidate) {
    // The name and CA tests come first, so the costly signature test runs only for plausible
    // candidates.
    return std::ranges::equal(candidate.subject(), current.issuer()) && candidate.is_ca() &&
           signature::verify_with(candidate, *algorithm, current.tbs(), current.signature()).has_value();
  };
  // Anchors are tried before the container's certificates, so the path ends at an anchor as soon
  // as one fits.
  for (const Certificate& c : anchors.certificates()) {
    if (qualifies(c)) return &c;
  }
  for (const Certificate& c : others) {
    if (qualifies(c)) return &c;
  }
  return nullptr;
}

// Builds one path upwards from the signer, then judges dates along it. With an intermediate in
// `others` and its root among the anchors, the path is signer, intermediate, root, and all three
// must be valid at `time`.
Outcome check(const Certificate& signer, std::span<const Certificate> others, const TrustAnchors& anchors,
              std::uint64_t time) {
  std::vector<const Certificate*> path{&signer};
  bool anchored = false;
  for (;;) {
    const Certificate& current = *path.back();
    // Tested before looking for an issuer, so a signer that is itself an anchor forms a complete
    // path of one.
    if (std::ranges::any_of(anchors.certificates(), [&](const Certificate& a) { return same_der(a, current); })) {
      anchored = true;
      break;
    }
    const Certificate* issuer = find_issuer(current, others, anchors);
    // No issuer, or one already on the path (a loop, or a self-signed
    // certificate that is no anchor).
    if (issuer == nullptr || std::ranges::any_of(path, [&](const Certificate* p) { return same_der(*p, *issuer); })) {
      break;
    }
    // Each certificate added differs from those already on the path and comes from a finite set,
    // so the loop ends.
    path.push_back(issuer);
  }
  Outcome out{CheckOutcome::passed(), CheckOutcome::passed()};
  if (!anchored) {
    out.trust_chain = CheckOutcome::failed("the certificate chain does not reach a supplied trust anchor");
    // Without an anchor the rest of the path proves nothing, so only the signer's dates are
    // judged.
    path.resize(1);
  }
  // Stops at the first failure; otherwise a later valid certificate would overwrite it with a
  // pass.
  for (const Certificate* c : path) {
    out.certificate_validity = validity_at(*c, time);
    if (!out.certificate_validity.is_passed()) break;
  }
  return out;
}

}  // namespace chain

Result<VerificationReport> verify_document_at(Bytes pdf, const TrustAnchors& anchors, std::uint64_t time) {
  auto doc = signing::PdfDocument::parse(pdf);
  if (!doc) return pdf_error(doc.error());
  auto field = find_signature(*doc);
  if (!field) return std::unexpected(std::move(field.error()));
  const auto subfilter = field->dict.get("SubFilter");
  if (!subfilter || field->dict.text(*subfilter) != "/adbe.pkcs7.detached") {
    return std::unexpected(VerifyError::unsupported("a signature whose /SubFilter is not adbe.pkcs7.detached"));
  }
  auto body = doc->body_start(field->object);
  if (!body) return pdf_error(body.error());
  // Located as offsets into `pdf`, because decode_window and coverage both work with positions in
  // the file.
  auto window = signing::object::dict_value_span(pdf, *body, "Contents");
  if (!window) return pdf_error(window.error());
  if (!*window) return std::unexpected(VerifyError::malformed("a /Contents entry in the signature dictionary"));
  auto decoded = container::window::decode_window(pdf, (*window)->start, (*window)->end);
  if (!decoded) return std::unexpected(std::move(decoded.error()));
  auto c = container::parse(*decoded);
  if (!c) return std::unexpected(std::move(c.error()));
  // The container owns copies of all it needs, so the decoded window can be released before the
  // covered bytes are gathered.
  decoded->clear();
  decoded->shrink_to_fit();
  auto byte_range = range::parse_byte_range(field->dict);
  if (!byte_range) return std::unexpected(std::move(byte_range.error()));

  VerificationReport report;
  report.coverage = coverage(*byte_range, (*window)->start, (*window)->end, pdf.size());
  report.signature = signature_check(pdf, *byte_range, *c);
  const chain::Outcome chain = chain::check(c->signer, c->others, anchors, time);
  report.certificate_validity = chain.certificate_validity;
  report.trust_chain = chain.trust_chain;
  // Derived last, from the stored outcomes; a further check has to be added here as well to affect
  // the verdict.
  report.valid = report.signature.is_passed() && report.coverage.is_passed() &&
                 report.certificate_validity.is_passed() && report.trust_chain.is_passed();
  return report;
}

Result<VerificationReport> verify_document(Bytes pdf, const TrustAnchors& anchors) {
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
  // A clock set before 1970 gives a negative count, which is taken as 0 and not cast to a huge
  // time.
  const std::uint64_t seconds = now.count() > 0 ? static_cast<std::uint64_t>(now.count()) : 0;
  return verify_document_at(pdf, anchors, seconds);
}

}  // namespace vornask::verify
