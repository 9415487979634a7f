/*
 * Reads what a signature container declares about its digest and its signed attributes.
 * check_content_type and message_digest both fetch their attribute through single_value and then
 * decode its one value. Malformed means the structure is not as required; unsupported means it
 * reads well but names something not handled here. message_digest only returns the bytes and
 * compares them with nothing.
 */
#include "platform/crypto/oids.hpp"
#include "verify/container.hpp"

namespace vornask::verify::container::attrs {

namespace {

namespace der = platform::crypto::der;
namespace oids = platform::crypto::oids;

// The one value of the first attribute of that type.
Result<der::Element> single_value(const der::Element& signed_attrs, const der::Oid& type) {
  // The shape of every attribute was checked when the SignedData was read.
  der::Reader list(signed_attrs);
  // A failed read leaves the loop and ends in the same error as an attribute that is absent.
  while (!list.at_end()) {
    auto attribute = list.next(der::tags::sequence);
    if (!attribute) break;
    der::Reader fields(*attribute);
    auto id = fields.next(der::tags::oid);
    if (!id) break;
    if (!type.matches(id->content)) continue;
    auto values = fields.next(der::tags::set);
    if (!values) break;
    der::Reader r(*values);
    auto first = r.next();
    // An empty set fails on `first`; a set of two values leaves the reader short of its end.
    if (!first || !r.at_end()) {
      return std::unexpected(VerifyError::malformed("a signed attribute carrying exactly one value"));
    }
    return *first;
  }
  return std::unexpected(VerifyError::malformed("a required signed attribute"));
}

}  // namespace

Result<void> check_digest_algorithm(const der::Element& algorithm) {
  auto id = der::algorithm_identifier(algorithm);
  if (!id || !oids::sha256.matches(id->oid)) {
    return std::unexpected(VerifyError::unsupported("a digest algorithm other than SHA-256"));
  }
  // Parameters may be left out or be an explicit NULL; both forms pass.
  if (id->parameters && !der::null(*id->parameters)) {
    return std::unexpected(VerifyError::unsupported("digest algorithm parameters other than absent or NULL"));
  }
  return {};
}

Result<void> check_content_type(const der::Element& signed_attrs) {
  auto value = single_value(signed_attrs, oids::content_type);
  if (!value) return std::unexpected(std::move(value.error()));
  auto type = der::oid(*value);
  if (!type) return std::unexpected(VerifyError::malformed("a contentType attribute holding an object identifier"));
  if (!oids::data.matches(*type)) return std::unexpected(VerifyError::unsupported("a signed content type other than plain data"));
  return {};
}

Result<ByteVec> message_digest(const der::Element& signed_attrs) {
  auto value = single_value(signed_attrs, oids::message_digest);
  if (!value) return std::unexpected(std::move(value.error()));
  auto octets = der::octet_string(*value);
  if (!octets) return std::unexpected(VerifyError::malformed("a messageDigest attribute holding an octet string"));
  // Copied out, so the digest does not depend on the lifetime of the parsed input.
  return ByteVec(octets->begin(), octets->end());
}

}  // namespace vornask::verify::container::attrs
