// Signed files and containers for the verifier's tests: files the signer
// writes, files carrying a container libcrypto's CMS writer made, and
// containers assembled field by field in the signer's shape so that one
// field at a time can be changed.
#pragma once

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/der.hpp"
#include "platform/crypto/oids.hpp"
#include "platform/crypto/pem.hpp"
#include "platform/crypto/x509.hpp"
#include "signing/sign.hpp"
#include "support/key_fixtures.hpp"
#include "support/pdf_builder.hpp"
#include "verify/anchors.hpp"
#include "verify/verify.hpp"

namespace vornask::verify::testing {

namespace crypto = platform::crypto;
namespace der = crypto::der;
namespace oids = crypto::oids;
using vornask::testing::bytes_of;
using vornask::testing::key_fixture;

inline std::string text_of(const ByteVec& v) { return std::string(v.begin(), v.end()); }
inline ByteVec vec(std::string_view s) { return ByteVec(s.begin(), s.end()); }
inline std::string hex(const ByteVec& v) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : v) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

inline ByteVec der_of(std::string_view cert_fixture) {
  auto block = crypto::pem::read_one(key_fixture(cert_fixture));
  if (!block) throw std::runtime_error("fixture is not one PEM block");
  return ByteVec(block->der.begin(), block->der.end());
}

// The anchors of the fixtures named, in order.
inline TrustAnchors anchors(std::initializer_list<std::string_view> names) {
  std::string text;
  for (std::string_view n : names) text += key_fixture(n);
  auto a = TrustAnchors::from_pem(bytes_of(text));
  if (!a) throw std::runtime_error("anchors: " + a.error().text());
  return *std::move(a);
}

inline signing::PlaceholderOptions options() { return *signing::PlaceholderOptions::with_contents_capacity(8'192); }

// A PDF fixture signed by the signer with a fixture key and certificate.
inline std::string signed_file(std::string_view key, std::string_view cert, std::string_view pdf = "minimal.pdf") {
  const std::string key_pem = key_fixture(key);
  const std::string cert_pem = key_fixture(cert);
  auto signer = signing::LocalPemSigner::new_(bytes_of(key_pem), std::nullopt, bytes_of(cert_pem));
  if (!signer) throw std::runtime_error("signer: " + signer.error().text());
  const std::string input = signing::testing::fixture(pdf);
  auto out = signing::sign_document(bytes_of(input), *signer, options());
  if (!out) throw std::runtime_error("signing: " + out.error().text());
  return text_of(*out);
}

// A prepared PDF fixture whose window holds what `make` builds over the
// signed ranges.
inline std::string file_with(const std::function<ByteVec(const std::string& content)>& make,
                             std::string_view pdf = "minimal.pdf") {
  const std::string input = signing::testing::fixture(pdf);
  auto prepared = signing::prepare_sign(bytes_of(input), options());
  if (!prepared) throw std::runtime_error("prepare: " + prepared.error().text());
  const auto& br = prepared->byte_range;
  const std::string file = text_of(prepared->bytes);
  const std::string content = file.substr(br[0], br[1]) + file.substr(br[2], br[3]);
  auto out = signing::complete_sign(std::move(*prepared), make(content));
  if (!out) throw std::runtime_error("complete: " + out.error().text());
  return text_of(*out);
}

inline X509* read_cert(std::string_view fixture) {
  const std::string pem = key_fixture(fixture);
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  X509* x = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return x;
}

inline EVP_PKEY* read_key(std::string_view fixture) {
  const std::string pem = key_fixture(fixture);
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  EVP_PKEY* k = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  return k;
}

// A container from libcrypto's CMS writer with its defaults (a signing
// time, S/MIME capabilities) over `content`: `extra` certificates join its
// set, a second signer (key, certificate) is added when named, and the
// content goes inside when it is not detached.
inline ByteVec openssl_container(const std::string& content, std::string_view key, std::string_view cert,
                                 const std::vector<std::string>& extra = {}, bool detached = true,
                                 std::optional<std::pair<std::string_view, std::string_view>> second = std::nullopt) {
  X509* x = read_cert(cert);
  EVP_PKEY* k = read_key(key);
  STACK_OF(X509)* certs = sk_X509_new_null();
  for (const std::string& e : extra) sk_X509_push(certs, read_cert(e));
  BIO* data = BIO_new_mem_buf(content.data(), static_cast<int>(content.size()));
  const unsigned int flags = CMS_BINARY | (detached ? CMS_DETACHED : 0u);
  CMS_ContentInfo* cms = CMS_sign(x, k, certs, data, flags | (second ? CMS_PARTIAL : 0u));
  X509* x2 = nullptr;
  EVP_PKEY* k2 = nullptr;
  if (cms != nullptr && second) {
    x2 = read_cert(second->second);
    k2 = read_key(second->first);
    CMS_add1_signer(cms, x2, k2, EVP_sha256(), flags);
    BIO_free(data);
    data = BIO_new_mem_buf(content.data(), static_cast<int>(content.size()));
    CMS_final(cms, data, nullptr, flags);
  }
  ByteVec out;
  unsigned char* encoded = nullptr;
  const int n = cms != nullptr ? i2d_CMS_ContentInfo(cms, &encoded) : -1;
  if (n > 0) out.assign(encoded, encoded + n);
  OPENSSL_free(encoded);
  CMS_ContentInfo_free(cms);
  BIO_free(data);
  sk_X509_pop_free(certs, X509_free);
  X509_free(x);
  X509_free(x2);
  EVP_PKEY_free(k);
  EVP_PKEY_free(k2);
  ERR_clear_error();
  if (out.empty()) throw std::runtime_error("libcrypto could not build the container");
  return out;
}

// DER pieces, written in the order given (a SET here is not sorted, so a
// test can write one out of order).
inline ByteVec tlv(der::Tag tag, const ByteVec& content) {
  der::Writer w;
  w.tlv(tag, content);
  return std::move(w).take();
}
inline ByteVec cat(std::initializer_list<ByteVec> parts) {
  ByteVec out;
  for (const ByteVec& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
inline ByteVec cat(const std::vector<ByteVec>& parts) {
  ByteVec out;
  for (const ByteVec& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
inline ByteVec seq(std::initializer_list<ByteVec> parts) { return tlv(der::tags::sequence, cat(parts)); }
inline ByteVec oid(const der::Oid& o) { return tlv(der::tags::oid, ByteVec(o.bytes().begin(), o.bytes().end())); }
inline ByteVec integer(std::uint64_t v) {
  der::Writer w;
  w.integer(v);
  return std::move(w).take();
}
inline ByteVec null() { return {0x05, 0x00}; }
inline ByteVec octets(const ByteVec& v) { return tlv(der::tags::octet_string, v); }
inline ByteVec attribute(const der::Oid& type, std::initializer_list<ByteVec> values) {
  return seq({oid(type), tlv(der::tags::set, cat(values))});
}

// A container in the signer's shape, field by field. `encode` of the
// defaults with the signer's signature is the signer's own container.
struct ContainerParts {
  ByteVec content_type = oid(oids::signed_data);
  ByteVec version = integer(1);
  ByteVec digest_algorithms = tlv(der::tags::set, seq({oid(oids::sha256)}));
  ByteVec encap = seq({oid(oids::data)});
  std::optional<std::vector<ByteVec>> certificates;
  struct Signer {
    ByteVec version = integer(1);
    ByteVec sid;
    ByteVec digest_algorithm = seq({oid(oids::sha256)});
    std::optional<std::vector<ByteVec>> signed_attrs;
    ByteVec signature_algorithm = seq({oid(oids::rsa_encryption), null()});
    ByteVec signature = ByteVec(256, 0x5A);

    ByteVec encode() const {
      std::vector<ByteVec> f{version, sid, digest_algorithm};
      if (signed_attrs) f.push_back(tlv(der::tags::context(0, true), cat(*signed_attrs)));
      f.push_back(signature_algorithm);
      f.push_back(octets(signature));
      return tlv(der::tags::sequence, cat(f));
    }
  };
  std::vector<Signer> signers;

  ByteVec encode() const {
    std::vector<ByteVec> f{version, digest_algorithms, encap};
    if (certificates) f.push_back(tlv(der::tags::context(0, true), cat(*certificates)));
    std::vector<ByteVec> infos;
    for (const Signer& s : signers) infos.push_back(s.encode());
    f.push_back(tlv(der::tags::set, cat(infos)));
    return seq({content_type, tlv(der::tags::context(0, true), tlv(der::tags::sequence, cat(f)))});
  }
};

// issuerAndSerialNumber of a certificate, copied from its DER.
inline ByteVec signer_id(const ByteVec& cert) {
  const auto v = crypto::x509::view(cert).value();
  return seq({ByteVec(v.issuer.encoding.begin(), v.issuer.encoding.end()),
              ByteVec(v.serial.encoding.begin(), v.serial.encoding.end())});
}

inline ByteVec content_type_attribute() { return attribute(oids::content_type, {oid(oids::data)}); }
inline ByteVec digest_attribute(const ByteVec& digest) { return attribute(oids::message_digest, {octets(digest)}); }

// The signer's shape for one certificate and digest, RSA unless said.
inline ContainerParts signer_shape(const ByteVec& cert, const ByteVec& digest, bool ecdsa = false) {
  ContainerParts c;
  c.certificates = std::vector<ByteVec>{cert};
  ContainerParts::Signer s;
  s.sid = signer_id(cert);
  s.signed_attrs = std::vector<ByteVec>{content_type_attribute(), digest_attribute(digest)};
  if (ecdsa) s.signature_algorithm = seq({oid(oids::ecdsa_with_sha256)});
  c.signers.push_back(s);
  return c;
}

// "ok", or the error's text.
template <class T>
std::string outcome(const Result<T>& r) {
  return r ? "ok" : r.error().text();
}

// "passed", or the reason of a failed check.
inline std::string outcome_text(const CheckOutcome& o) {
  return o.reason() ? std::string(o.reason()->view()) : std::string("passed");
}

}  // namespace vornask::verify::testing
