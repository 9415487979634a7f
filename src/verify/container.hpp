// A small, strict reader of the signature a PDF carries: the /Contents
// window decoded from hexadecimal, and from it the parts of the CMS
// container the checks use. It accepts the one shape the signer writes (a
// DER ContentInfo holding a detached SignedData with one signer named by
// issuer and serial number, SHA-256, RSA PKCS#1 v1.5 or ECDSA P-256, signed
// attributes with the content type and the message digest) and refuses
// every other. Whether the signature is valid is not judged here.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/crypto/der.hpp"
#include "signing/key.hpp"
#include "verify/certificate.hpp"
#include "verify/error.hpp"

namespace vornask::verify {

struct Container {
  // The certificate the signer identifier names.
  Certificate signer;
  // The other certificates, in container order.
  std::vector<Certificate> others;
  // The signed attributes as a DER SET OF (tag 0x31): the bytes the
  // signature covers.
  ByteVec signed_attributes;
  // The octets of the messageDigest attribute, as they are.
  ByteVec message_digest;
  ByteVec signature;
  signing::SignatureAlgorithm algorithm = signing::SignatureAlgorithm::RsaPkcs1Sha256;
};

namespace container {

inline constexpr std::size_t max_window_bytes = 65'536;  // 131,072 digits
inline constexpr std::size_t max_certificates = 32;

namespace window {
// The bytes of the window [start, end) of `file`, which runs from the "<"
// to just after the ">" of a /Contents string: every digit pair decoded,
// the zero padding after the container included.
Result<ByteVec> decode_window(Bytes file, std::size_t start, std::size_t end);
}  // namespace window

// The parts of a SignedData the rules read, as elements of the container.
struct SignerInfo {
  platform::crypto::der::Element sid;  // issuerAndSerialNumber, or [0] subjectKeyIdentifier
  platform::crypto::der::Element digest_algorithm;
  std::optional<platform::crypto::der::Element> signed_attrs;  // [0] IMPLICIT SET OF Attribute
  platform::crypto::der::Element signature_algorithm;
  platform::crypto::der::Element signature;  // OCTET STRING
};
struct SignedData {
  bool has_content = false;  // eContent present: an attached signature
  std::optional<platform::crypto::der::Element> certificates;  // [0] IMPLICIT CertificateSet
  std::vector<SignerInfo> signer_infos;
};

// A container at the start of `bytes` (what follows it is ignored).
Result<Container> parse(Bytes bytes);

struct Certificates {
  Certificate signer;
  std::vector<Certificate> others;
};
// The signer's certificate among the container's, and the others.
Result<Certificates> certificates(const SignedData& signed_data, const platform::crypto::der::Element& sid);

namespace attrs {
// id-sha256 with parameters absent or NULL.
Result<void> check_digest_algorithm(const platform::crypto::der::Element& algorithm);
// The contentType attribute names id-data.
Result<void> check_content_type(const platform::crypto::der::Element& signed_attrs);
// The octets of the messageDigest attribute.
Result<ByteVec> message_digest(const platform::crypto::der::Element& signed_attrs);
}  // namespace attrs

}  // namespace container

// Entry points for feeding arbitrary bytes to the two readers; no operation
// calls them.
namespace fuzz {
Result<void> decode_container(Bytes bytes);
// The whole input as the window.
Result<void> decode_contents_window(Bytes bytes);
}  // namespace fuzz

}  // namespace vornask::verify
