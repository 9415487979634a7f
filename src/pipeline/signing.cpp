// The signing operations over existing PDF files.
#include <utility>

#include "pipeline/operations.hpp"
#include "platform/crypto/base64.hpp"
#include "platform/json/json.hpp"
#include "signing/sign.hpp"

namespace vornask::pipeline::sign {

namespace {

namespace json = platform::json;
using signing::KeyError;
using signing::SignatureAlgorithm;

// Every operation reserves room for a container of this many bytes.
constexpr std::uint64_t signature_capacity = 8'192;

// Dereferenced without a test, so signature_capacity has to stay a value with_contents_capacity
// accepts. The two external steps both take their options from here, which keeps the reserved room
// the same in each.
signing::PlaceholderOptions placeholder_options() {
  return *signing::PlaceholderOptions::with_contents_capacity(signature_capacity);
}

// Names match exactly, case included; any other text is an invalid request, not a signing failure.
std::expected<SignatureAlgorithm, Failure> algorithm_named(std::string_view name) {
  if (name == "rsa-pkcs1-sha256") return SignatureAlgorithm::RsaPkcs1Sha256;
  if (name == "ecdsa-p256-sha256") return SignatureAlgorithm::EcdsaP256Sha256;
  return std::unexpected(InvalidRequest{R"(`algorithm` must be "rsa-pkcs1-sha256" or "ecdsa-p256-sha256")"});
}

StageFailure signing_failure(const signing::SigningError& e) { return StageFailure{e.text(), "sign", "signing"}; }

// The common end of run and complete. The result is taken by value so that the file's bytes can be
// moved into the output.
Outcome signed_pdf(signing::Result<signing::ByteVec> signed_file) {
  if (!signed_file) return std::unexpected(signing_failure(signed_file.error()));
  Output out;
  out.pdf = std::move(*signed_file);
  out.diagnostics = empty_diagnostics();
  return out;
}

}  // namespace

Outcome run(ByteView pdf, ByteView key, ByteView certificate, std::optional<ByteView> passphrase) {
  // Without a passphrase first: a plain key never sees the host's one.
  auto signer = signing::LocalPemSigner::new_(key, std::nullopt, certificate);
  // Only this error leads to a second try. Any other, from either try, ends in the `key` failure
  // below; a missing passphrase has a kind of its own, so the host can tell the two apart.
  if (!signer && signer.error().kind == KeyError::Kind::PassphraseRequired) {
    if (!passphrase) {
      return std::unexpected(StageFailure{"the key is encrypted; supply its passphrase", "sign", "passphrase_required"});
    }
    signer = signing::LocalPemSigner::new_(key, passphrase, certificate);
  }
  if (!signer) return std::unexpected(StageFailure{signer.error().text(), "sign", "key"});
  return signed_pdf(signing::sign_document(pdf, *signer, placeholder_options()));
}

namespace external {

// Nothing is kept between the two steps: complete is handed the document, certificate and
// algorithm again. They have to be the ones given here, since the bytes to sign were made from
// them.
Outcome prepare(ByteView pdf, ByteView certificate, std::string_view algorithm) {
  const auto alg = algorithm_named(algorithm);
  if (!alg) return std::unexpected(alg.error());
  auto prepared = signing::prepare_sign(pdf, placeholder_options());
  if (!prepared) return std::unexpected(signing_failure(prepared.error()));
  auto container = signing::SignatureContainer::new_(certificate, prepared->digest, *alg);
  // A container that could not be built passes its error on, so both failures leave through the
  // one check below.
  auto to_be_signed = container ? container->to_be_signed() : std::unexpected(container.error());
  if (!to_be_signed) return std::unexpected(StageFailure{to_be_signed.error().text(), "sign", "certificate"});

  json::Array byte_range;
  for (std::uint64_t n : prepared->byte_range) byte_range.emplace_back(n);
  json::Object record;
  record.emplace("byteRange", std::move(byte_range));
  record.emplace("capacity", prepared->capacity());
  // JSON strings cannot hold raw bytes, so the digest and the bytes to sign go out as base64.
  record.emplace("digest", platform::crypto::base64::encode(prepared->digest));
  record.emplace("toBeSigned", platform::crypto::base64::encode(*to_be_signed));
  Output out;
  out.json = json::write(json::Value(std::move(record)));
  out.diagnostics = empty_diagnostics();
  return out;
}

Outcome complete(ByteView pdf, ByteView certificate, std::string_view algorithm, ByteView signature) {
  const auto alg = algorithm_named(algorithm);
  if (!alg) return std::unexpected(alg.error());
  if (signature.empty()) {
    return std::unexpected(InvalidRequest{"`signature` is empty; there is nothing to write into the document"});
  }
  // Carries the finished signature in place of a key, so sign_document serves this road as well as
  // run.
  const signing::PresignedSigner signer(certificate, *alg, signature);
  return signed_pdf(signing::sign_document(pdf, signer, placeholder_options()));
}

}  // namespace external
}  // namespace vornask::pipeline::sign
