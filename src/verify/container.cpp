/*
 * Reads a CMS signature container in two stages. The structure is first walked element by element,
 * and a step that does not read ends in a malformed error. What was read is then narrowed to the
 * one supported shape, where each refusal has its own message. Certificates are parsed late, once
 * the signer's structure and algorithms have been accepted. The result holds its own copies, so it
 * does not depend on the input buffer.
 */
#include "verify/container.hpp"

#include <algorithm>

#include "platform/crypto/oids.hpp"

namespace vornask::verify::container {

namespace {

namespace der = platform::crypto::der;
namespace oids = platform::crypto::oids;

// One error for each structural failure in SignedData and its signers: the text says that the
// structure did not read, not which field was at fault.
VerifyError signed_data_error() { return VerifyError::malformed("a CMS SignedData structure"); }

// A reader's error, or nothing: the structure checks below only ask
// whether each step read.
template <class T>
bool failed(const std::expected<T, der::Error>& r) {
  // For decodes run purely as a check: the decoded value is dropped and the caller keeps the raw
  // element.
  return !r.has_value();
}

// Attribute ::= SEQUENCE { attrType OBJECT IDENTIFIER, attrValues SET OF value },
// each value one well-formed element.
bool attributes_read(const der::Element& signed_attrs) {
  // Tests form only. An empty attribute list passes, because the loop does not run.
  der::Reader list(signed_attrs);
  while (!list.at_end()) {
    auto attribute = list.next(der::tags::sequence);
    if (!attribute) return false;
    der::Reader fields(*attribute);
    auto type = fields.next(der::tags::oid);
    if (!type || failed(der::oid(*type))) return false;
    auto values = fields.next(der::tags::set);
    if (!values || !fields.finish()) return false;
    // Walked to see that each element reads; an empty value set passes too.
    der::Reader r(*values);
    while (!r.at_end()) {
      if (!r.next()) return false;
    }
  }
  return true;
}

// SignerInfo ::= SEQUENCE { version, sid, digestAlgorithm, [0] signedAttrs
// OPTIONAL, signatureAlgorithm, signature OCTET STRING, [1] unsignedAttrs
// OPTIONAL }
std::optional<SignerInfo> read_signer_info(const der::Element& e) {
  if (e.tag != der::tags::sequence) return std::nullopt;
  der::Reader r(e);
  auto version = r.next(der::tags::integer);
  if (!version || failed(der::integer(*version))) return std::nullopt;
  auto sid = r.next();
  if (!sid) return std::nullopt;
  // Both forms of signer identifier pass here. certificates() later refuses the key identifier
  // form as unsupported, which tells a caller more than a malformed structure would.
  if (sid->tag == der::tags::sequence) {
    // issuerAndSerialNumber ::= SEQUENCE { issuer Name, serialNumber INTEGER }
    der::Reader ias(*sid);
    if (!ias.next(der::tags::sequence)) return std::nullopt;
    auto serial = ias.next(der::tags::integer);
    if (!serial || failed(der::integer(*serial)) || !ias.finish()) return std::nullopt;
  } else if (sid->tag != der::tags::context(0, false)) {
    return std::nullopt;
  }
  auto digest = r.next(der::tags::sequence);
  if (!digest || failed(der::algorithm_identifier(*digest))) return std::nullopt;
  // next_if gives two separate answers: an error when reading fails, and an empty optional when
  // the field is absent. Absent attributes pass here and are refused in parse.
  auto attrs = r.next_if(der::tags::context(0, true));
  if (!attrs || (*attrs && !attributes_read(**attrs))) return std::nullopt;
  auto algorithm = r.next(der::tags::sequence);
  if (!algorithm || failed(der::algorithm_identifier(*algorithm))) return std::nullopt;
  auto signature = r.next(der::tags::octet_string);
  if (!signature) return std::nullopt;
  // Read to get past the field, then left out of the result, so no later step can rely on unsigned
  // attributes.
  auto unsigned_attrs = r.next_if(der::tags::context(1, true));
  if (!unsigned_attrs || !r.finish()) return std::nullopt;
  return SignerInfo{*sid, *digest, *attrs, *algorithm, *signature};
}

// SignedData ::= SEQUENCE { version, digestAlgorithms SET, encapContentInfo,
// [0] certificates OPTIONAL, [1] crls OPTIONAL, signerInfos SET }, read
// completely.
Result<SignedData> read_signed_data(const der::Element& e) {
  if (e.tag != der::tags::sequence) return std::unexpected(signed_data_error());
  der::Reader r(e);
  SignedData sd;
  auto version = r.next(der::tags::integer);
  if (!version || failed(der::integer(*version))) return std::unexpected(signed_data_error());
  // The set has to be there, but its contents are not examined; parse judges the digest named in
  // the SignerInfo instead.
  if (!r.next(der::tags::set)) return std::unexpected(signed_data_error());
  // EncapsulatedContentInfo ::= SEQUENCE { eContentType, [0] eContent OPTIONAL }
  auto encap = r.next(der::tags::sequence);
  if (!encap) return std::unexpected(signed_data_error());
  der::Reader inner(*encap);
  auto type = inner.next(der::tags::oid);
  if (!type || failed(der::oid(*type))) return std::unexpected(signed_data_error());
  auto content = inner.next_if(der::tags::context(0, true));
  if (!content || !inner.finish()) return std::unexpected(signed_data_error());
  // Only noted here, so that a well-formed attached signature is read to its end and then refused
  // by parse as unsupported, not as malformed.
  sd.has_content = content->has_value();

  auto certs = r.next_if(der::tags::context(0, true));
  if (!certs) return std::unexpected(signed_data_error());
  if (*certs) {
    // Checks that each element reads, without judging its kind; certificates() does that and
    // applies the count limit.
    der::Reader set(**certs);
    while (!set.at_end()) {
      if (!set.next()) return std::unexpected(signed_data_error());
    }
    sd.certificates = **certs;
  }
  // Stepped over to reach signerInfos, and dropped.
  if (auto crls = r.next_if(der::tags::context(1, true)); !crls) return std::unexpected(signed_data_error());
  auto infos = r.next(der::tags::set);
  if (!infos || !r.finish()) return std::unexpected(signed_data_error());
  der::Reader list(*infos);
  while (!list.at_end()) {
    auto info = list.next();
    if (!info) return std::unexpected(signed_data_error());
    auto read = read_signer_info(*info);
    if (!read) return std::unexpected(signed_data_error());
    sd.signer_infos.push_back(*read);
  }
  return sd;
}

}  // namespace

Result<Certificates> certificates(const SignedData& signed_data, const der::Element& sid) {
  if (sid.tag != der::tags::sequence) {
    return std::unexpected(
        VerifyError::unsupported("a signer identified by subject key identifier rather than issuer and serial"));
  }
  if (!signed_data.certificates) return std::unexpected(VerifyError::malformed("a certificate set in the container"));
  // Collect first, parse later: the count limit is settled before the cost of parsing a
  // certificate is paid.
  std::vector<der::Element> choices;
  for (der::Reader set(*signed_data.certificates); !set.at_end();) {
    auto choice = set.next();
    if (!choice) return std::unexpected(signed_data_error());
    // Tested before the push, so 32 entries pass and the 33rd is refused.
    if (choices.size() == max_certificates) {
      return std::unexpected(VerifyError::limit_exceeded("certificates in the signature container", max_certificates));
    }
    choices.push_back(*choice);
  }
  der::Reader ias(sid);
  auto issuer = ias.next(der::tags::sequence);
  // If the issuer did not read, its error is carried into `serial`, so the single test below
  // covers both.
  auto serial = issuer ? ias.next(der::tags::integer) : issuer;
  if (!serial) return std::unexpected(signed_data_error());

  std::optional<Certificate> signer;
  std::vector<Certificate> others;
  for (const der::Element& choice : choices) {
    // Context tags 0 to 3 are the other certificate choices CMS defines: valid, but not supported
    // here. A different tag that is not a SEQUENCE counts as malformed.
    if (choice.tag.cls == der::Class::context && choice.tag.number <= 3) {
      return std::unexpected(VerifyError::unsupported("a certificate choice other than a plain X.509 certificate"));
    }
    if (choice.tag != der::tags::sequence) return std::unexpected(signed_data_error());
    // A certificate that from_der refuses fails the whole container, even when it is not the
    // signer's.
    auto cert = Certificate::from_der(choice.encoding);
    if (!cert) return std::unexpected(signed_data_error());
    // Raw bytes are compared, with no name normalisation: the serial by its content, the issuer by
    // its whole encoding, as the Certificate accessors return them. The first match becomes the
    // signer. A second copy of it goes to `others`, because `!signer` is false by then.
    if (!signer && std::ranges::equal(cert->serial(), serial->content) &&
        std::ranges::equal(cert->issuer(), issuer->encoding)) {
      signer = std::move(*cert);
    } else {
      others.push_back(std::move(*cert));
    }
  }
  if (!signer) return std::unexpected(VerifyError::malformed("a certificate matching the signer identifier"));
  return Certificates{std::move(*signer), std::move(others)};
}

Result<Container> parse(Bytes bytes) {
  // ContentInfo ::= SEQUENCE { contentType OBJECT IDENTIFIER, content [0] EXPLICIT ANY }
  const VerifyError content_info_error = VerifyError::malformed("a CMS ContentInfo structure");
  // `top` is deliberately not asked to finish, unlike the readers below it: a 1,000-byte container
  // in a 4,096-byte window is followed by 3,096 bytes of padding.
  der::Reader top(bytes);
  auto info = top.next(der::tags::sequence);
  if (!info) return std::unexpected(content_info_error);
  der::Reader fields(*info);
  auto type = fields.next(der::tags::oid);
  if (!type || failed(der::oid(*type))) return std::unexpected(content_info_error);
  auto wrapper = fields.next(der::tags::context(0, true));
  if (!wrapper || !fields.finish()) return std::unexpected(content_info_error);
  der::Reader explicit_(*wrapper);
  auto content = explicit_.next();
  if (!content || !explicit_.finish()) return std::unexpected(content_info_error);

  // Compared only after the wrapper has read completely, so a broken ContentInfo is malformed
  // whatever type it names.
  if (!oids::signed_data.matches(type->content)) {
    return std::unexpected(VerifyError::unsupported("a CMS content type other than SignedData"));
  }
  auto sd = read_signed_data(*content);
  if (!sd) return std::unexpected(std::move(sd.error()));
  if (sd->has_content) {
    return std::unexpected(
        VerifyError::unsupported("an attached signature container (this release reads detached signatures)"));
  }
  if (sd->signer_infos.empty()) return std::unexpected(VerifyError::malformed("signer information in the container"));
  if (sd->signer_infos.size() > 1) return std::unexpected(VerifyError::unsupported("a container carrying more than one signer"));
  const SignerInfo& si = sd->signer_infos.front();

  // The dereference relies on read_signer_info, which refused any signer whose signature algorithm
  // does not decode.
  const auto algorithm = *der::algorithm_identifier(si.signature_algorithm);
  signing::SignatureAlgorithm scheme;
  // The rsaEncryption identifier names no hash, so choosing the SHA-256 scheme here depends on the
  // digest algorithm check below.
  if (oids::rsa_encryption.matches(algorithm.oid)) {
    scheme = signing::SignatureAlgorithm::RsaPkcs1Sha256;
  } else if (oids::ecdsa_with_sha256.matches(algorithm.oid)) {
    scheme = signing::SignatureAlgorithm::EcdsaP256Sha256;
  } else {
    return std::unexpected(
        VerifyError::unsupported("a signature algorithm other than RSA PKCS#1 v1.5 or ECDSA P-256, both over SHA-256"));
  }
  if (auto digest = attrs::check_digest_algorithm(si.digest_algorithm); !digest) return std::unexpected(digest.error());
  // Has to precede the attribute reads below, which dereference this optional.
  if (!si.signed_attrs) return std::unexpected(VerifyError::malformed("signed attributes in the signer information"));
  if (auto ct = attrs::check_content_type(*si.signed_attrs); !ct) return std::unexpected(ct.error());
  auto certs = certificates(*sd, si.sid);
  if (!certs) return std::unexpected(std::move(certs.error()));

  // The [0] IMPLICIT field tagged back as the SET OF it stands for, from its
  // own bytes: the order the signer wrote is the order that was signed.
  ByteVec signed_attributes(si.signed_attrs->encoding.begin(), si.signed_attrs->encoding.end());
  // Replaces the one-byte tag 0xA0 and keeps length and content: A0 4B … becomes 31 4B …. The
  // signature was made over the 0x31 form, so without this step it would not verify.
  signed_attributes[0] = 0x31;
  auto digest = attrs::message_digest(*si.signed_attrs);
  if (!digest) return std::unexpected(std::move(digest.error()));
  return Container{std::move(certs->signer), std::move(certs->others), std::move(signed_attributes), std::move(*digest),
                   ByteVec(si.signature.content.begin(), si.signature.content.end()), scheme};
}

}  // namespace vornask::verify::container
