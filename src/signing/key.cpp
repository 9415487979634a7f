/*
 * Turns PEM text into a signing key that the backend has accepted, and signs with it. from_pem()
 * drives the work: decode_pkcs8() picks the PEM block by its label and sends an encrypted one
 * through decrypt(), read_private_key_info() splits the resulting DER, and the algorithm
 * identifier then selects the checks for RSA or P-256 before the backend loads the key. The
 * readers build on read_algorithm() and report failure as nullopt or false, which the callers turn
 * into a KeyError. The accepted_* checks bound the cost of key derivation, so they have to run
 * before pbes2_decrypt().
 */
#include "signing/key.hpp"

#include <array>
#include <string_view>

#include "platform/crypto/der.hpp"
#include "platform/crypto/oids.hpp"
#include "platform/crypto/pem.hpp"
#include "platform/utf8/utf8.hpp"

namespace vornask::signing {

namespace crypto = platform::crypto;
namespace der = crypto::der;
using crypto::SecretBytes;

// Only the two RSA size kinds use bits and limit. The switch has no default label, so the return
// after it serves a kind that no case handles.
std::string KeyError::text() const {
  switch (kind) {
    case Kind::NotPem:
      return "the key file is not PEM text containing a private key";
    case Kind::LegacyFormat:
      return "this is a legacy OpenSSL private key, which this release does not read; convert it once with "
             "`openssl pkcs8 -topk8 -in <key>.pem -out key.pem` (add -nocrypt to write it unencrypted)";
    case Kind::NotPkcs8:
      return "the PEM label is not `PRIVATE KEY` or `ENCRYPTED PRIVATE KEY`, so the file is not a PKCS#8 private key";
    case Kind::PassphraseRequired:
      return "the key is an encrypted PKCS#8 key, so it needs a passphrase";
    case Kind::DecryptionFailed:
      return "the encrypted key could not be decrypted: the passphrase is wrong, or its encryption scheme is not "
             "supported";
    case Kind::MalformedKey:
      return "the key is not a structurally valid PKCS#8 private key";
    case Kind::UnsupportedAlgorithm:
      return "unsupported key algorithm: this release signs with RSA or with ECDSA on the P-256 curve";
    case Kind::RsaTooSmall:
      return "the RSA key is " + std::to_string(bits) + " bits, below the " + std::to_string(limit) +
             "-bit minimum this backend signs with";
    case Kind::RsaTooLarge:
      return "the RSA key is " + std::to_string(bits) + " bits, above the " + std::to_string(limit) +
             "-bit maximum this backend signs with";
    case Kind::KeyRejected:
      return "the cryptographic backend rejected the key as unusable for signing";
    case Kind::SigningFailed:
      return "the cryptographic backend failed to produce a signature";
  }
  return "the key could not be used";
}

namespace key {
namespace {

using Kind = KeyError::Kind;

std::unexpected<KeyError> fail(Kind kind) { return std::unexpected(KeyError{kind}); }

namespace oids = crypto::oids;

// The AES-CBC ciphers PBES2 may name, with their key sizes.
struct Aes {
  const der::Oid& oid;
  std::uint64_t key_bytes;
};
constexpr std::array<Aes, 3> aes_cbc{Aes{oids::aes128_cbc, 16}, Aes{oids::aes192_cbc, 24}, Aes{oids::aes256_cbc, 32}};

// An AlgorithmIdentifier: the identifier and, if present, the parameters.
struct Algorithm {
  der::Element oid;
  std::optional<der::Element> params;
};

// The parameters may have any tag here; each caller checks the type it needs. A missing field
// leaves params empty, while a third element makes finish() fail and the whole identifier is
// refused.
std::optional<Algorithm> read_algorithm(const der::Element& e) {
  if (e.tag != der::tags::sequence) return std::nullopt;
  der::Reader r(e);
  auto oid = r.next(der::tags::oid);
  if (!oid || !der::oid(*oid)) return std::nullopt;
  Algorithm alg{*oid, std::nullopt};
  if (!r.at_end()) {
    auto params = r.next();
    if (!params) return std::nullopt;
    alg.params = *params;
  }
  if (!r.finish()) return std::nullopt;
  return alg;
}

// The PRF of PBKDF2, with absent or NULL parameters.
bool accepted_prf(const der::Element& e) {
  const auto alg = read_algorithm(e);
  if (!alg || (alg->params && !der::null(*alg->params))) return false;
  if (der::is_oid(alg->oid, oids::hmac_sha1)) return true;
  for (const der::Oid& o : oids::hmac_sha2) {
    if (der::is_oid(alg->oid, o)) return true;
  }
  return false;
}

// An optional trailing keyLength must name the cipher's own key size.
bool key_length_fits(der::Reader& r, std::uint64_t key_bytes) {
  // next_if() answers on two levels: the outer result is false when reading fails, the inner one
  // is empty when the next element is not an INTEGER. A missing length is therefore accepted, and
  // the reader stays in place for what follows.
  auto len = r.next_if(der::tags::integer);
  if (!len) return false;
  if (*len) {
    auto n = der::small_uint(**len);
    if (!n || *n != key_bytes) return false;
  }
  return true;
}

// Reads salt, iteration count, optional key length and optional PRF in that order, as PKCS#5 lays
// them out. The count must be 1 to pbkdf2_max_iterations, since the file chooses it and the
// derivation time grows with it. An absent PRF is accepted, because the standard then defaults to
// HMAC-SHA-1.
bool accepted_pbkdf2(const der::Element& params, std::uint64_t key_bytes) {
  der::Reader r(params);
  if (params.tag != der::tags::sequence || !r.next(der::tags::octet_string)) return false;
  auto iterations = r.next(der::tags::integer);
  if (!iterations) return false;
  auto n = der::small_uint(*iterations);
  if (!n || *n == 0 || *n > pbkdf2_max_iterations) return false;
  if (!key_length_fits(r, key_bytes)) return false;
  if (!r.at_end()) {
    auto prf = r.next();
    if (!prf || !accepted_prf(*prf)) return false;
  }
  return r.finish().has_value();
}

bool accepted_scrypt(const der::Element& params, std::uint64_t key_bytes) {
  der::Reader r(params);
  if (params.tag != der::tags::sequence || !r.next(der::tags::octet_string)) return false;
  std::uint64_t v[3] = {};  // N, r, p
  for (std::uint64_t& x : v) {
    auto e = r.next(der::tags::integer);
    if (!e) return false;
    auto n = der::small_uint(*e);
    if (!n || *n == 0 || *n > scrypt_max_work) return false;
    x = *n;
  }
  const auto [cost, block, parallel] = v;
  // scrypt needs N to be a power of two above 1; such a number has a single set bit, so N & (N -
  // 1) is 0. For N = 16,384, r = 8, p = 1 the work is 131,072 and the memory 16,780,288 bytes,
  // which passes. Doubling N to 32,768 takes 33,557,504 bytes, just over the 33,554,432 allowed,
  // and is refused.
  if (cost < 2 || (cost & (cost - 1)) != 0) return false;
  // Each factor is at most 2^24, so the products below stay within 64 bits.
  if (cost * block > scrypt_max_work || cost * block * parallel > scrypt_max_work) return false;
  // The memory the derivation takes: 128 r (N + 2) for its table, 128 r p for its blocks.
  if (128 * block * (cost + 2) + 128 * block * parallel > scrypt_max_memory) return false;
  if (!key_length_fits(r, key_bytes)) return false;
  return r.finish().has_value();
}

// Whether the PBES2 parameters name a scheme we decrypt, at a bounded cost.
bool accepted_pbes2(const der::Element& params) {
  if (params.tag != der::tags::sequence) return false;
  der::Reader r(params);
  auto kdf_e = r.next(der::tags::sequence);
  auto enc_e = r.next(der::tags::sequence);
  if (!kdf_e || !enc_e || !r.finish()) return false;
  const auto kdf = read_algorithm(*kdf_e);
  const auto enc = read_algorithm(*enc_e);
  if (!kdf || !enc || !kdf->params || !enc->params) return false;
  // Zero means that no listed cipher matched. The cipher is settled before the KDF because both
  // KDF checks compare an explicit key length with the cipher's key size.
  std::uint64_t key_bytes = 0;
  for (const Aes& aes : aes_cbc) {
    if (der::is_oid(enc->oid, aes.oid)) key_bytes = aes.key_bytes;
  }
  const auto iv = der::octet_string(*enc->params);
  // The CBC initialisation vector is one AES block, 16 bytes for all three key sizes.
  if (key_bytes == 0 || !iv || iv->size() != 16) return false;
  if (der::is_oid(kdf->oid, oids::pbkdf2)) return accepted_pbkdf2(*kdf->params, key_bytes);
  if (der::is_oid(kdf->oid, oids::scrypt)) return accepted_scrypt(*kdf->params, key_bytes);
  return false;
}

struct PrivateKeyInfo {
  Algorithm algorithm;
  // Points into the DER passed to read_private_key_info(), so that buffer must outlive this
  // struct.
  Bytes private_key;
};

std::optional<PrivateKeyInfo> read_private_key_info(Bytes der_bytes) {
  auto outer = der::read_single(der_bytes);
  if (!outer || outer->tag != der::tags::sequence) return std::nullopt;
  der::Reader r(*outer);
  auto version = r.next(der::tags::integer);
  if (!version) return std::nullopt;
  auto v = der::small_uint(*version);
  // PKCS#8 version 0 is the original form and 1 the later one that may carry a public key. The
  // value is not tied to the optional fields below.
  if (!v || *v > 1) return std::nullopt;
  auto alg_e = r.next(der::tags::sequence);
  if (!alg_e) return std::nullopt;
  auto alg = read_algorithm(*alg_e);
  auto key = r.next(der::tags::octet_string);
  if (!alg || !key) return std::nullopt;
  // Steps over the optional attributes [0] and public key [1], in that order. Their absence is no
  // error; a read failure or anything left after them is.
  if (!r.next_if(der::tags::context(0, true)) || !r.next_if(der::tags::context(1, false)) || !r.finish()) {
    return std::nullopt;
  }
  return PrivateKeyInfo{*alg, key->content};
}

}  // namespace

namespace pem {

// The outer structure is parsed here just to vet the scheme; pbes2_decrypt() gets the whole
// encrypted element again. A broken structure gives MalformedKey, while a well-formed one with a
// refused scheme gives DecryptionFailed.
std::expected<SecretBytes, KeyError> decrypt(Bytes encrypted, std::optional<Bytes> passphrase) {
  if (!passphrase) return fail(Kind::PassphraseRequired);
  // EncryptedPrivateKeyInfo ::= SEQUENCE { AlgorithmIdentifier, OCTET STRING }
  auto outer = der::read_single(encrypted);
  if (!outer || outer->tag != der::tags::sequence) return fail(Kind::MalformedKey);
  der::Reader r(*outer);
  auto alg_e = r.next(der::tags::sequence);
  if (!alg_e) return fail(Kind::MalformedKey);
  const auto alg = read_algorithm(*alg_e);
  if (!alg || !r.next(der::tags::octet_string) || !r.finish()) return fail(Kind::MalformedKey);
  // PBES1 and everything else is refused before any key is derived.
  if (!der::is_oid(alg->oid, oids::pbes2) || !alg->params || !accepted_pbes2(*alg->params)) {
    return fail(Kind::DecryptionFailed);
  }
  auto plain = crypto::pbes2_decrypt(encrypted, *passphrase);
  // A wrong passphrase can by chance leave valid CBC padding, so successful decryption proves
  // little. Requiring exactly one DER element catches most such garbage and reports it as a
  // decryption failure, not as a malformed key.
  if (!plain || !der::is_single(crypto::view(*plain))) return fail(Kind::DecryptionFailed);
  return std::move(*plain);
}

std::expected<SecretBytes, KeyError> decode_pkcs8(Bytes text, std::optional<Bytes> passphrase) {
  const std::string_view s = as_text(text);
  if (!platform::utf8::is_valid(s)) return fail(Kind::NotPem);
  // The legacy checks come before the block is read and its label compared, so that these files
  // get the error with the conversion advice instead of NotPem or NotPkcs8.
  if (s.find("DEK-Info:") != std::string_view::npos) return fail(Kind::LegacyFormat);
  for (std::string_view legacy : {"RSA PRIVATE KEY", "EC PRIVATE KEY", "DSA PRIVATE KEY"}) {
    if (crypto::pem::has_begin_line(s, legacy)) return fail(Kind::LegacyFormat);
  }
  auto block = crypto::pem::read_one(s);
  if (!block) return fail(Kind::NotPem);
  if (block->label == "PRIVATE KEY") return std::move(block->der);
  if (block->label == "ENCRYPTED PRIVATE KEY") return decrypt(crypto::view(block->der), passphrase);
  return fail(Kind::NotPkcs8);
}

}  // namespace pem

namespace size {

std::expected<std::uint64_t, KeyError> check_rsa_modulus(Bytes rsa_private_key) {
  // RSAPrivateKey ::= SEQUENCE { version, modulus, publicExponent, ... }
  auto outer = der::read_single(rsa_private_key);
  if (!outer || outer->tag != der::tags::sequence) return fail(Kind::MalformedKey);
  der::Reader r(*outer);
  auto version = r.next(der::tags::integer);
  if (!version || !der::small_uint(*version)) return fail(Kind::MalformedKey);
  auto modulus = r.next(der::tags::integer);
  if (!modulus) return fail(Kind::MalformedKey);
  const auto content = der::integer(*modulus);
  // DER integers are signed, so a set top bit means a negative modulus, which is refused. A
  // positive value whose first magnitude byte is 0x80 or more carries a leading zero byte, which
  // must not count towards the size.
  if (!content || ((*content)[0] & 0x80) != 0) return fail(Kind::MalformedKey);
  const Bytes m = der::magnitude(*content);
  std::uint64_t bits = m.size() * 8;
  if (!m.empty()) {
    // Takes one bit off for each leading zero bit of the top byte. With 256 bytes and a top byte
    // of 0x7F, 2,048 drops to 2,047 and passes; with 0x3F it drops to 2,046 and is too small. The
    // loop stops on a set bit, so it relies on magnitude() giving a non-zero first byte. An empty
    // magnitude stays at 0 bits and is too small.
    for (std::uint8_t top = m[0]; (top & 0x80) == 0; top = static_cast<std::uint8_t>(top << 1)) --bits;
  }
  if (bits < rsa_min_bits) return std::unexpected(KeyError{Kind::RsaTooSmall, bits, rsa_min_bits});
  if (bits > rsa_max_bits) return std::unexpected(KeyError{Kind::RsaTooLarge, bits, rsa_max_bits});
  return bits;
}

}  // namespace size
}  // namespace key

std::expected<PrivateKey, KeyError> PrivateKey::from_pem(Bytes pem, std::optional<Bytes> passphrase) {
  using Kind = KeyError::Kind;
  auto pkcs8 = key::pem::decode_pkcs8(pem, passphrase);
  if (!pkcs8) return std::unexpected(pkcs8.error());
  // This view and the spans in info refer to the buffer held by pkcs8, which therefore has to stay
  // alive and unchanged until the backend has loaded the key.
  const Bytes der_bytes = crypto::view(*pkcs8);
  const auto info = key::read_private_key_info(der_bytes);
  if (!info) return std::unexpected(KeyError{Kind::MalformedKey});
  crypto::KeyKind kind{};
  if (der::is_oid(info->algorithm.oid, crypto::oids::rsa_encryption)) {
    // Checking the size before loading lets the caller see the actual bit count and the limit
    // missed, where the backend's refusal would give a bare KeyRejected.
    if (auto bits = key::size::check_rsa_modulus(info->private_key); !bits) return std::unexpected(bits.error());
    kind = crypto::KeyKind::rsa;
  } else if (der::is_oid(info->algorithm.oid, crypto::oids::ec_public_key)) {
    const auto& params = info->algorithm.params;
    // The curve is named in the algorithm parameters, so a key without them is refused like one on
    // another curve.
    if (!params || !der::is_oid(*params, crypto::oids::prime256v1)) return std::unexpected(KeyError{Kind::UnsupportedAlgorithm});
    kind = crypto::KeyKind::ec_p256;
  } else {
    return std::unexpected(KeyError{Kind::UnsupportedAlgorithm});
  }
  auto loaded = crypto::SigningKey::from_pkcs8(der_bytes, kind);
  if (!loaded) return std::unexpected(KeyError{Kind::KeyRejected});
  return PrivateKey(std::move(*loaded));
}

SignatureAlgorithm PrivateKey::algorithm() const {
  // Two answers suffice because from_pem() loads keys as rsa or ec_p256 and no other kind.
  return key_.kind() == platform::crypto::KeyKind::rsa ? SignatureAlgorithm::RsaPkcs1Sha256
                                                       : SignatureAlgorithm::EcdsaP256Sha256;
}

std::expected<ByteVec, KeyError> PrivateKey::sign(Bytes data) const {
  auto sig = key_.sign(data);
  if (!sig) return std::unexpected(KeyError{KeyError::Kind::SigningFailed});
  return std::move(*sig);
}

}  // namespace vornask::signing
