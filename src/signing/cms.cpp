/*
 * Builds a detached CMS signature container around a signature that is made elsewhere. new_ checks
 * the certificate, keeps its issuer and serial encodings and encodes the signed attributes;
 * to_be_signed hands those attribute bytes to the signer; finish wraps the same bytes, the
 * certificate and the returned signature into one DER structure. The stored attributes tie the
 * steps together, so what was signed is also what gets embedded. finish can only be called on an
 * rvalue, so to_be_signed has to come first.
 */
#include "signing/cms.hpp"

#include <string_view>

#include "platform/crypto/der.hpp"
#include "platform/crypto/oids.hpp"
#include "platform/crypto/pem.hpp"
#include "platform/crypto/x509.hpp"
#include "platform/utf8/utf8.hpp"

namespace vornask::signing {

namespace crypto = platform::crypto;
namespace der = crypto::der;

std::string CmsError::text() const {
  switch (kind) {
    case Kind::CertificateNotPem:
      return "the certificate file is not PEM text containing a `CERTIFICATE` block";
    case Kind::MalformedCertificate:
      return "the certificate is not a structurally valid X.509 certificate";
    case Kind::EncodingFailed:
      return "the signature container could not be encoded";
  }
  return "the signature container could not be built";
}

namespace {

namespace oids = crypto::oids;

std::unexpected<CmsError> fail(CmsError::Kind kind) { return std::unexpected(CmsError{kind}); }

ByteVec copy(Bytes b) { return ByteVec(b.begin(), b.end()); }

// Attribute ::= SEQUENCE { attrType OID, attrValues SET OF value }
ByteVec attribute(const der::Oid& type, Bytes value) {
  // The value must already be a complete DER element, tag and length included, since it becomes
  // the one member of the SET unchanged.
  der::Writer w;
  w.nested(der::tags::sequence, [&](der::Writer& a) {
    a.oid(type);
    a.raw(der::set_of({copy(value)}));
  });
  return std::move(w).take();
}

// Shared by the digestAlgorithms set and the SignerInfo, so the two cannot drift apart; the
// parameters are left out rather than written as NULL.
void sha256_identifier(der::Writer& w) {
  w.nested(der::tags::sequence, [](der::Writer& alg) { alg.oid(oids::sha256); });
}

}  // namespace

std::expected<SignatureContainer, CmsError> SignatureContainer::new_(Bytes certificate_pem, const Digest& digest,
                                                                     SignatureAlgorithm algorithm) {
  const std::string_view text = as_text(certificate_pem);
  if (!platform::utf8::is_valid(text)) return fail(CmsError::Kind::CertificateNotPem);
  auto block = crypto::pem::read_one(text);
  if (!block || block->label != "CERTIFICATE") return fail(CmsError::Kind::CertificateNotPem);

  SignatureContainer c;
  c.certificate_.assign(block->der.begin(), block->der.end());
  const auto view = crypto::x509::view(c.certificate_);
  if (!view || !crypto::x509::library_accepts(c.certificate_)) return fail(CmsError::Kind::MalformedCertificate);
  c.issuer_ = copy(view->issuer.encoding);
  c.serial_ = copy(view->serial.encoding);
  c.algorithm_ = algorithm;

  der::Writer id_data;
  id_data.oid(oids::data);
  der::Writer digest_value;
  digest_value.octet_string(digest);
  // The content type named here has to equal the one finish writes into the encapsulated content,
  // or a verifier rejects the signature.
  c.attributes_ = der::set_of({attribute(oids::content_type, id_data.bytes()),
                               attribute(oids::message_digest, digest_value.bytes())});
  return c;
}

std::expected<ByteVec, CmsError> SignatureContainer::to_be_signed() const { return attributes_; }

std::expected<ByteVec, CmsError> SignatureContainer::finish(Bytes signature) && {
  // The signed attributes again, as the [0] IMPLICIT field of the SignerInfo.
  auto attrs = der::read_single(attributes_);
  // Reading the SET strips its tag and length, so the content can go out again under the [0] tag.
  // The signature covers the SET form (tag 0x31), which a verifier puts back before hashing.
  if (!attrs) return fail(CmsError::Kind::EncodingFailed);
  const Bytes attr_content = attrs->content;

  der::Writer out;
  out.nested(der::tags::sequence, [&](der::Writer& content_info) {
    content_info.oid(oids::signed_data);
    content_info.nested(der::tags::context(0, true), [&](der::Writer& explicit_) {
      explicit_.nested(der::tags::sequence, [&](der::Writer& sd) {
        // Version 1 goes with plain data content and a signer named by issuer and serial; another
        // kind of signer identifier would need other versions.
        sd.integer(1);
        sd.nested(der::tags::set, sha256_identifier);
        // Only the type is written and no content, which makes the signature detached: the
        // document is bound through the message digest attribute alone.
        sd.nested(der::tags::sequence, [](der::Writer& encap) { encap.oid(oids::data); });
        sd.nested(der::tags::context(0, true), [&](der::Writer& certs) { certs.raw(certificate_); });
        sd.nested(der::tags::set, [&](der::Writer& infos) {
          infos.nested(der::tags::sequence, [&](der::Writer& si) {
            si.integer(1);
            si.nested(der::tags::sequence, [&](der::Writer& sid) {
              sid.raw(issuer_);
              sid.raw(serial_);
            });
            sha256_identifier(si);
            si.tlv(der::tags::context(0, true), attr_content);
            si.nested(der::tags::sequence, [&](der::Writer& alg) {
              // RSA identifiers carry an explicit NULL as parameters, while ECDSA ones must have
              // none.
              if (algorithm_ == SignatureAlgorithm::RsaPkcs1Sha256) {
                alg.oid(oids::rsa_encryption);
                alg.null();
              } else {
                alg.oid(oids::ecdsa_with_sha256);
              }
            });
            // Embedded unparsed, so the caller must have made it over to_be_signed() with the
            // algorithm given to new_.
            si.octet_string(signature);
          });
        });
      });
    });
  });
  return std::move(out).take();
}

}  // namespace vornask::signing
