/*
 * Wraps libcrypto for signing, signature checks and passphrase decryption, reporting ordinary
 * failure as an empty optional or false. Keys enter through from_pkcs8 or from_spki, which read
 * one DER structure to its last byte and confirm the key's type before an object exists, so sign
 * and verify can use the stored key without checking it again. Each sign or verify call makes its
 * own digest context. libcrypto queues errors per thread, so these functions empty the queue
 * before returning once they have called the library, and later code does not find stale entries.
 */
#include "platform/crypto/primitives.hpp"

#include <openssl/crypto.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <climits>
#include <string_view>

#include "platform/crypto/der.hpp"
#include "platform/crypto/oids.hpp"
#include "platform/crypto/openssl.hpp"

namespace vornask::platform::crypto {

void cleanse(void* data, std::size_t len) noexcept {
  // OPENSSL_cleanse is used because a plain memset on memory about to be released may be optimised
  // away.
  if (data != nullptr && len != 0) OPENSSL_cleanse(data, len);
}

namespace openssl {
void clear_errors() noexcept { ERR_clear_error(); }
}  // namespace openssl

namespace {

// Lengths are later cast to int or long; long is at least as wide as int, so one bound covers both
// casts.
bool fits_int(std::size_t n) { return n <= static_cast<std::size_t>(INT_MAX); }

bool on_p256(EVP_PKEY* key) {
  char group[64] = {};
  std::size_t group_len = 0;
  // The type test comes first because only an EC key has a group name to ask for. The view is
  // built with the length the library reports, not from the whole 64-byte buffer.
  return EVP_PKEY_is_a(key, "EC") == 1 &&
         EVP_PKEY_get_utf8_string_param(key, "group", group, sizeof group, &group_len) == 1 &&
         std::string_view(group, group_len) == "prime256v1";
}

}  // namespace

struct SigningKey::Impl {
  openssl::Ptr<EVP_PKEY> key;
};

SigningKey::SigningKey(std::unique_ptr<Impl> impl, KeyKind kind) : impl_(std::move(impl)), kind_(kind) {}
// The destructor and the moves are defaulted here, not in the header, because unique_ptr needs the
// complete Impl to delete it.
SigningKey::~SigningKey() = default;
SigningKey::SigningKey(SigningKey&&) noexcept = default;
SigningKey& SigningKey::operator=(SigningKey&&) noexcept = default;

std::optional<SigningKey> SigningKey::from_pkcs8(Bytes der, KeyKind expected) {
  if (!fits_int(der.size())) return std::nullopt;
  const unsigned char* p = der.data();
  openssl::Ptr<PKCS8_PRIV_KEY_INFO> info(d2i_PKCS8_PRIV_KEY_INFO(nullptr, &p, static_cast<long>(der.size())));
  // d2i advances p past what it consumed, so p short of the end means trailing bytes, which are
  // refused.
  if (!info || p != der.data() + der.size()) {
    openssl::clear_errors();
    return std::nullopt;
  }
  auto impl = std::make_unique<Impl>();
  impl->key.reset(EVP_PKCS82PKEY(info.get()));
  if (!impl->key) {
    openssl::clear_errors();
    return std::nullopt;
  }
  EVP_PKEY* key = impl->key.get();
  bool ok = false;
  if (expected == KeyKind::rsa) {
    // RSA-PSS keys are a separate type in libcrypto and fail this test, which keeps sign on the
    // PKCS#1 v1.5 default of plain RSA keys.
    ok = EVP_PKEY_is_a(key, "RSA") == 1;
  } else {
    ok = on_p256(key);
  }
  openssl::clear_errors();
  if (!ok) return std::nullopt;
  return SigningKey(std::move(impl), expected);
}

std::optional<ByteVec> SigningKey::sign(Bytes data) const {
  openssl::Ptr<EVP_MD_CTX> ctx(EVP_MD_CTX_new());
  std::size_t len = 0;
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, impl_->key.get()) != 1 ||
      EVP_DigestSign(ctx.get(), nullptr, &len, data.data(), data.size()) != 1) {
    openssl::clear_errors();
    return std::nullopt;
  }
  ByteVec sig(len);
  if (EVP_DigestSign(ctx.get(), sig.data(), &len, data.data(), data.size()) != 1) {
    openssl::clear_errors();
    return std::nullopt;
  }
  // An ECDSA signature in DER varies in length: with a bound of 72 bytes the real one may take 70
  // or 71, and the unused tail must go.
  sig.resize(len);
  return sig;
}

namespace {

// The kind a SubjectPublicKeyInfo names, read from its DER before the
// library sees it: P-256 only by its curve's name.
std::optional<KeyKind> spki_kind(Bytes spki_der) {
  auto spki = der::read_single(spki_der);
  if (!spki || spki->tag != der::tags::sequence) return std::nullopt;
  der::Reader r(*spki);
  auto algorithm = r.next(der::tags::sequence);
  if (!algorithm) return std::nullopt;
  auto id = der::algorithm_identifier(*algorithm);
  if (!id) return std::nullopt;
  if (oids::rsa_encryption.matches(id->oid)) return KeyKind::rsa;
  // The parameters must be present and be the curve's OID. Spelled-out curve parameters are a
  // SEQUENCE, so they fall through to nothing.
  if (oids::ec_public_key.matches(id->oid) && id->parameters && der::is_oid(*id->parameters, oids::prime256v1)) {
    return KeyKind::ec_p256;
  }
  return std::nullopt;
}

}  // namespace

struct PublicKey::Impl {
  openssl::Ptr<EVP_PKEY> key;
};

PublicKey::PublicKey(std::unique_ptr<Impl> impl, KeyKind kind, std::uint64_t bits)
    : impl_(std::move(impl)), kind_(kind), bits_(bits) {}
PublicKey::~PublicKey() = default;
PublicKey::PublicKey(PublicKey&&) noexcept = default;
PublicKey& PublicKey::operator=(PublicKey&&) noexcept = default;

std::optional<PublicKey> PublicKey::from_spki(Bytes spki_der) {
  const auto kind = spki_kind(spki_der);
  if (!kind || !fits_int(spki_der.size())) return std::nullopt;
  const unsigned char* p = spki_der.data();
  auto impl = std::make_unique<Impl>();
  impl->key.reset(d2i_PUBKEY(nullptr, &p, static_cast<long>(spki_der.size())));
  // The kind read from the DER and the library's own view of the key must agree, and the library
  // must have consumed the whole input.
  bool ok = impl->key && p == spki_der.data() + spki_der.size();
  if (ok && *kind == KeyKind::rsa) {
    ok = EVP_PKEY_is_a(impl->key.get(), "RSA") == 1;
  } else if (ok) {
    ok = on_p256(impl->key.get());
  }
  // Asked only when ok holds, since the key may be null otherwise; the 0 then leads to the refusal
  // below.
  const int bits = ok ? EVP_PKEY_get_bits(impl->key.get()) : 0;
  openssl::clear_errors();
  if (!ok || bits <= 0) return std::nullopt;
  return PublicKey(std::move(impl), *kind, static_cast<std::uint64_t>(bits));
}

bool PublicKey::verify(Bytes data, Bytes signature) const {
  openssl::Ptr<EVP_MD_CTX> ctx(EVP_MD_CTX_new());
  // EVP_DigestVerify gives 0 for a mismatch and may give a negative value for other errors, so
  // only exactly 1 counts as a match.
  const bool ok = ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, impl_->key.get()) == 1 &&
                  EVP_DigestVerify(ctx.get(), signature.data(), signature.size(), data.data(), data.size()) == 1;
  openssl::clear_errors();
  return ok;
}

std::optional<SecretBytes> pbes2_decrypt(Bytes encrypted_der, Bytes passphrase) {
  if (!fits_int(encrypted_der.size()) || !fits_int(passphrase.size())) return std::nullopt;
  const unsigned char* p = encrypted_der.data();
  openssl::Ptr<X509_SIG> sig(d2i_X509_SIG(nullptr, &p, static_cast<long>(encrypted_der.size())));
  if (!sig || p != encrypted_der.data() + encrypted_der.size()) {
    openssl::clear_errors();
    return std::nullopt;
  }
  const X509_ALGOR* alg = nullptr;
  const ASN1_OCTET_STRING* data = nullptr;
  // Both pointers are borrowed from sig, which has to outlive their use and is what frees them.
  X509_SIG_get0(sig.get(), &alg, &data);
  unsigned char* out = nullptr;
  int out_len = 0;
  // An empty passphrase still needs a pointer: the library reads a null
  // one as "ask for it".
  static const char none = 0;
  const char* pass = passphrase.empty() ? &none : reinterpret_cast<const char*>(passphrase.data());
  const unsigned char* plain =
      PKCS12_pbe_crypt_ex(alg, pass, static_cast<int>(passphrase.size()), ASN1_STRING_get0_data(data),
                          ASN1_STRING_length(data), &out, &out_len, 0, nullptr, nullptr);
  openssl::clear_errors();
  if (plain == nullptr || out == nullptr) return std::nullopt;
  SecretBytes result(out, out + out_len);
  // The library's buffer holds the plaintext too, so it is wiped as it is freed once the copy is
  // made.
  OPENSSL_clear_free(out, static_cast<std::size_t>(out_len));
  return result;
}

}  // namespace vornask::platform::crypto
