// Reading private keys: what reaches the key reader besides the fixture
// table of the C interface tests (cut files, lying DER, crafted encryption
// schemes, the RSA size rule) and the signatures the keys make.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/key_fixtures.hpp"
#include "platform/crypto/base64.hpp"
#include "platform/crypto/der.hpp"
#include "platform/crypto/oids.hpp"
#include "platform/crypto/pem.hpp"
#include "signing/key.hpp"

namespace crypto = vornask::platform::crypto;
namespace der = crypto::der;
namespace signing = vornask::signing;
using signing::KeyError;
using Kind = KeyError::Kind;
using crypto::ByteVec;
using vornask::testing::key_fixture;

namespace {

using vornask::testing::bytes_of;


const std::string& passphrase() {
  static const std::string p = key_fixture("passphrase.txt");
  return p;
}

// An empty result means the key was read. Leaving out the passphrase is not the same as passing an
// empty one: for an encrypted key the first gives PassphraseRequired, the second DecryptionFailed.
std::optional<Kind> read_error(std::string_view pem, std::optional<std::string_view> pass = std::nullopt) {
  std::optional<signing::Bytes> p;
  if (pass) p = bytes_of(*pass);
  auto key = signing::PrivateKey::from_pem(bytes_of(pem), p);
  if (key) return std::nullopt;
  return key.error().kind;
}

std::string pem_of(std::string_view label, signing::Bytes der_bytes) {
  const std::string b64 = crypto::base64::encode(der_bytes);
  std::string out = "-----BEGIN " + std::string(label) + "-----\n";
  // Wraps the base64 at 64 columns: 100 characters become lines of 64 and 36, since substr stops
  // at the end of the string.
  for (std::size_t i = 0; i < b64.size(); i += 64) out += b64.substr(i, 64) + "\n";
  return out + "-----END " + std::string(label) + "-----\n";
}

ByteVec der_of(std::string_view fixture) {
  auto block = crypto::pem::read_one(key_fixture(fixture));
  return ByteVec(block->der.begin(), block->der.end());
}

TEST(PrivateKey, EveryCutOfAKeyFileIsATableError) {
  for (const char* name : {"rsa2048.pem", "p256.pem", "rsa2048-scrypt.pem", "rsa2048-traditional.pem"}) {
    const std::string text = key_fixture(name);
    for (std::size_t cut = text.find('\n'); cut != std::string::npos; cut = text.find('\n', cut + 1)) {
      // The last newline ends the complete file, which is no cut, so the loop leaves before trying
      // it.
      if (cut + 1 == text.size()) break;
      SCOPED_TRACE(std::string(name) + " cut at " + std::to_string(cut));
      // The passphrase is passed for the unencrypted files too, so a cut encrypted file cannot get
      // by with PassphraseRequired instead of a format error.
      const auto kind = read_error(text.substr(0, cut + 1), passphrase());
      ASSERT_TRUE(kind);
      EXPECT_TRUE(*kind == Kind::NotPem || *kind == Kind::LegacyFormat);
    }
    // The control: the uncut text must get past the PEM stage. An empty optional also compares
    // unequal to NotPem, so a key that reads cleanly passes.
    EXPECT_TRUE(read_error(text, passphrase()) != Kind::NotPem) << name;
  }
}

TEST(PrivateKey, DerThatLiesOrIsNotAKeyIsMalformed) {
  // The variants below are copies of this fixture with one change each, so a MalformedKey answer
  // can be put down to that change.
  const ByteVec good = der_of("p256.pem");
  ByteVec longer = good;
  longer[1] = static_cast<std::uint8_t>(longer[1] + 1);  // outer length one past the data
  ByteVec shorter = good;
  shorter[1] = static_cast<std::uint8_t>(shorter[1] - 1);  // one byte left after the outer value
  ByteVec trailing = good;
  trailing.push_back(0);
  ByteVec version2 = good;
  version2[4] = 2;  // PrivateKeyInfo version 2
  // 0x5A is not the SEQUENCE tag 0x30, so this large block fails from its first byte.
  ByteVec not_der(70'000, 0x5A);
  for (const ByteVec* der_bytes : {&longer, &shorter, &trailing, &version2, &not_der}) {
    EXPECT_EQ(read_error(pem_of("PRIVATE KEY", *der_bytes)), Kind::MalformedKey);
  }
  // Every single-byte corruption of the header region is refused or, where
  // it only touches the key's own numbers, rejected or read: never a crash.
  for (std::size_t i = 0; i < 48; ++i) {
    // A fresh copy for each position keeps the corruptions from piling up. The result is dropped
    // because some flips may still leave a readable key; the test asks that the call returns.
    ByteVec flipped = good;
    flipped[i] ^= 0x41;
    (void)read_error(pem_of("PRIVATE KEY", flipped));
  }
}

TEST(PrivateKey, ReadsTheRsaSizeFromTheModulus) {
  // RSAPrivateKey { version 0, modulus } with the modulus's leading bytes.
  const auto rsa_key = [](std::vector<std::uint8_t> lead, std::size_t total) {
    // lead sets the top bytes and 0xFF fills the rest up to total, which counts lead as well. The
    // bit length therefore depends on lead and total alone.
    ByteVec modulus = std::move(lead);
    modulus.resize(total, 0xFF);
    der::Writer w;
    w.nested(der::tags::sequence, [&](der::Writer& s) {
      s.integer(0);
      // Written as a raw value so that the leading zero, or its absence, reaches the reader
      // exactly as the case gives it.
      s.tlv(der::tags::integer, modulus);
    });
    return std::move(w).take();
  };
  struct Case {
    ByteVec key;
    std::expected<std::uint64_t, KeyError> result;
  };
  // The size is the bit length of the number, not its byte count. 0x7F over 256 bytes gives 7 +
  // 255 * 8 = 2047 and is accepted; 0x3F gives 2046 and is too small. A leading 0x00 is just the
  // sign byte, so 00 FF over 513 bytes is 4096 bits, while 0x01 over 513 is 1 + 512 * 8 = 4097 and
  // too large. The last case has a version but no modulus. In the errors the first number is the
  // size found, the second the limit.
  const Case cases[] = {
      {rsa_key({0x00, 0x80}, 257), 2048},
      {rsa_key({0x7F}, 256), 2047},
      {rsa_key({0x40}, 256), 2047},
      {rsa_key({0x3F}, 256), std::unexpected(KeyError{Kind::RsaTooSmall, 2046, 2047})},
      {rsa_key({0x00, 0xFF}, 513), 4096},
      {rsa_key({0x01}, 513), std::unexpected(KeyError{Kind::RsaTooLarge, 4097, 4096})},
      {rsa_key({0x01}, 1), std::unexpected(KeyError{Kind::RsaTooSmall, 1, 2047})},
      {rsa_key({0x80}, 256), std::unexpected(KeyError{Kind::MalformedKey})},  // negative
      {ByteVec{0x30, 0x03, 0x02, 0x01, 0x00}, std::unexpected(KeyError{Kind::MalformedKey})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(signing::key::size::check_rsa_modulus(c.key), c.result);
  }
  EXPECT_EQ(KeyError(Kind::RsaTooLarge, 4097, 4096).text(),
            "the RSA key is 4097 bits, above the 4096-bit maximum this backend signs with");
}

// An EncryptedPrivateKeyInfo with the given algorithm identifier and junk
// ciphertext, so only the scheme decides the answer.
ByteVec encrypted_info(const std::function<void(der::Writer&)>& algorithm) {
  der::Writer w;
  w.nested(der::tags::sequence, [&](der::Writer& s) {
    s.nested(der::tags::sequence, algorithm);
    // 48 bytes are three whole AES blocks, so the ciphertext length gives no reason of its own to
    // refuse.
    s.octet_string(ByteVec(48, 0x11));
  });
  return std::move(w).take();
}

constexpr der::Oid kPbes2{"1.2.840.113549.1.5.13"};
constexpr der::Oid kPbkdf2{"1.2.840.113549.1.5.12"};
constexpr der::Oid kScrypt{"1.3.6.1.4.1.11591.4.11"};
constexpr der::Oid kAes256{"2.16.840.1.101.3.4.1.42"};

// Wraps a key derivation and a cipher in the PBES2 parameters. The defaults, AES-256-CBC with a
// 16-byte IV, are the acceptable choice, so a case overrides just the part it wants refused.
ByteVec pbes2(const std::function<void(der::Writer&)>& kdf, const der::Oid& cipher = kAes256, std::size_t iv = 16) {
  return encrypted_info([&](der::Writer& alg) {
    alg.oid(kPbes2);
    alg.nested(der::tags::sequence, [&](der::Writer& params) {
      params.nested(der::tags::sequence, kdf);
      params.nested(der::tags::sequence, [&](der::Writer& enc) {
        enc.oid(cipher);
        enc.octet_string(ByteVec(iv, 0));
      });
    });
  });
}

auto pbkdf2(std::uint64_t iterations, std::optional<der::Oid> prf = std::nullopt) {
  // Captures by copy because the writer runs later, inside pbes2, when this function's parameters
  // are gone.
  return [=](der::Writer& kdf) {
    kdf.oid(kPbkdf2);
    kdf.nested(der::tags::sequence, [&](der::Writer& p) {
      p.octet_string(ByteVec(8, 1));
      p.integer(iterations);
      // Without prf the field is left out, which PBKDF2 defines as HMAC-SHA1.
      if (prf) {
        p.nested(der::tags::sequence, [&](der::Writer& a) { a.oid(*prf); });
      }
    });
  };
}

// scrypt needs about 128 * n * r bytes. With n = 2^15 and r = 8 that is already 32 MiB before the
// smaller buffers are added; with n = 2^14 it is 16 MiB, which leaves the parallelism of 1024 as
// the odd value in that case.
auto scrypt(std::uint64_t n, std::uint64_t r, std::uint64_t p) {
  return [=](der::Writer& kdf) {
    kdf.oid(kScrypt);
    kdf.nested(der::tags::sequence, [&](der::Writer& s) {
      s.octet_string(ByteVec(8, 1));
      s.integer(n);
      s.integer(r);
      s.integer(p);
    });
  };
}

TEST(PrivateKey, RefusesSchemesAndCostsBeforeDeriving) {
  struct Case {
    const char* name;
    ByteVec der_bytes;
    Kind kind;
  };
  // A refused scheme, an excessive cost and a failed decryption all give DecryptionFailed. The
  // junk ciphertext case gets there with acceptable parameters, while the last case is not the
  // expected structure at all and so is MalformedKey.
  const Case cases[] = {
      {"PBES1", encrypted_info([](der::Writer& a) {
         a.oid(der::Oid{"1.2.840.113549.1.5.3"});
         a.nested(der::tags::sequence, [](der::Writer& p) {
           p.octet_string(ByteVec(8, 1));
           p.integer(2048);
         });
       }),
       Kind::DecryptionFailed},
      {"PBES2 without parameters", encrypted_info([](der::Writer& a) { a.oid(kPbes2); }), Kind::DecryptionFailed},
      {"unknown key derivation", pbes2([](der::Writer& k) { k.oid(der::Oid{"1.2.3.4"}); }), Kind::DecryptionFailed},
      {"zero iterations", pbes2(pbkdf2(0)), Kind::DecryptionFailed},
      {"iterations past the cap", pbes2(pbkdf2(10'000'001)), Kind::DecryptionFailed},
      {"HMAC-MD5", pbes2(pbkdf2(2048, der::Oid{"1.2.840.113549.2.5"})), Kind::DecryptionFailed},
      {"AES-CBC with a short IV", pbes2(pbkdf2(2048), kAes256, 8), Kind::DecryptionFailed},
      {"AES-GCM", pbes2(pbkdf2(2048), der::Oid{"2.16.840.1.101.3.4.1.46"}), Kind::DecryptionFailed},
      {"scrypt over 32 MiB", pbes2(scrypt(1 << 15, 8, 1)), Kind::DecryptionFailed},
      {"scrypt with a huge parallelism", pbes2(scrypt(1 << 14, 8, 1024)), Kind::DecryptionFailed},
      {"scrypt cost not a power of two", pbes2(scrypt(1000, 8, 1)), Kind::DecryptionFailed},
      {"accepted scheme, junk ciphertext", pbes2(pbkdf2(1)), Kind::DecryptionFailed},
      {"not an EncryptedPrivateKeyInfo", ByteVec{0x30, 0x03, 0x02, 0x01, 0x00}, Kind::MalformedKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = pem_of("ENCRYPTED PRIVATE KEY", c.der_bytes);
    EXPECT_EQ(read_error(text, "x"), c.kind);
    // Holds even for the malformed structure, so a missing passphrase is reported ahead of any
    // fault in the DER.
    EXPECT_EQ(read_error(text), Kind::PassphraseRequired);
  }
}

TEST(PrivateKey, UsesThePassphraseAsRawBytes) {
  const std::string& pass = passphrase();
  for (const char* name : {"rsa2048-scrypt.pem", "p256-pbkdf2.pem", "p256-pbkdf2-sha1.pem"}) {
    const std::string text = key_fixture(name);
    // The control for the two checks below: the same file opens with the exact passphrase.
    EXPECT_EQ(read_error(text, pass), std::nullopt) << name;
    // Bytes after a NUL count (a C string would stop there).
    EXPECT_EQ(read_error(text, pass + std::string(1, '\0') + "x"), Kind::DecryptionFailed) << name;
    // An empty passphrase counts as given, so it is tried and fails rather than being reported as
    // missing.
    EXPECT_EQ(read_error(text, ""), Kind::DecryptionFailed) << name;
  }
  // A scheme outside the accepted set, and a cost past the cap, fail even
  // with the right passphrase.
  EXPECT_EQ(read_error(key_fixture("p256-pbes2-3des.pem"), pass), Kind::DecryptionFailed);
  // The correct passphrase rules out a wrong one as the cause, leaving the iteration count.
  EXPECT_EQ(read_error(key_fixture("p256-pbkdf2-over-cap.pem"), pass), Kind::DecryptionFailed);
}

// A PrivateKeyInfo whose structure our reader accepts but whose key the
// library cannot load.
ByteVec private_key_info(const der::Oid& algorithm, const std::function<void(der::Writer&)>& params, ByteVec key) {
  // Builds version 0, the algorithm with whatever params writes after the OID, and the key bytes
  // in an OCTET STRING. The key bytes are not checked here, so callers can pass broken ones.
  der::Writer w;
  w.nested(der::tags::sequence, [&](der::Writer& s) {
    s.integer(0);
    s.nested(der::tags::sequence, [&](der::Writer& a) {
      a.oid(algorithm);
      params(a);
    });
    s.octet_string(key);
  });
  return std::move(w).take();
}

TEST(PrivateKey, ReportsAKeyTheLibraryRefuses) {
  der::Writer rsa;  // RSAPrivateKey with a 2048-bit modulus and nothing else
  rsa.nested(der::tags::sequence, [](der::Writer& s) {
    s.integer(0);
    // The leading zero keeps the number positive and 0xC5 has its top bit set, so this is 256 * 8
    // = 2048 bits. It passes the size rule, and the refusal comes from the missing exponents and
    // primes.
    ByteVec modulus(257, 0xC5);
    modulus[0] = 0;
    s.tlv(der::tags::integer, modulus);
  });
  const ByteVec rsa_info = private_key_info(crypto::oids::rsa_encryption, [](der::Writer& a) { a.null(); },
                                            std::move(rsa).take());
  // The curve is a supported one, but the key itself is an empty SEQUENCE (30 00).
  const ByteVec ec_info = private_key_info(crypto::oids::ec_public_key,
                                           [](der::Writer& a) { a.oid(crypto::oids::prime256v1); }, ByteVec{0x30, 0x00});
  // The same empty key, with a SEQUENCE where the curve OID belongs. The answer changes from
  // KeyRejected to UnsupportedAlgorithm, so the curve is judged before the key bytes.
  const ByteVec explicit_curve = private_key_info(crypto::oids::ec_public_key,
                                                  [](der::Writer& a) { a.nested(der::tags::sequence, [](der::Writer&) {}); },
                                                  ByteVec{0x30, 0x00});
  EXPECT_EQ(read_error(pem_of("PRIVATE KEY", rsa_info)), Kind::KeyRejected);
  EXPECT_EQ(read_error(pem_of("PRIVATE KEY", ec_info)), Kind::KeyRejected);
  EXPECT_EQ(read_error(pem_of("PRIVATE KEY", explicit_curve)), Kind::UnsupportedAlgorithm);
}

TEST(PrivateKey, SignsWithTheAlgorithmOfItsKey) {
  const auto data = bytes_of("signed attributes");
  const auto rsa = signing::PrivateKey::from_pem(bytes_of(key_fixture("rsa2047.pem")), std::nullopt);
  ASSERT_TRUE(rsa);
  EXPECT_EQ(rsa->algorithm(), signing::SignatureAlgorithm::RsaPkcs1Sha256);
  // An RSA signature is as long as the modulus in whole bytes: 2047 bits round up to 256.
  EXPECT_EQ(rsa->sign(data)->size(), 256u);
  // The key is not encrypted, so a passphrase given with it must not get in the way.
  const auto ec = signing::PrivateKey::from_pem(bytes_of(key_fixture("p256.pem")), bytes_of("ignored"));
  ASSERT_TRUE(ec);
  EXPECT_EQ(ec->algorithm(), signing::SignatureAlgorithm::EcdsaP256Sha256);
  const auto sig = ec->sign(data);
  ASSERT_TRUE(sig);
  // An ECDSA signature is a DER SEQUENCE of two INTEGERs whose length varies from one signature to
  // the next, so the test checks the structure and not a size.
  const auto seq = der::read_single(*sig);
  ASSERT_TRUE(seq);
  der::Reader rs(*seq);
  // The && chain reads the two integers in order, then finish confirms that nothing follows them.
  EXPECT_TRUE(rs.next(der::tags::integer) && rs.next(der::tags::integer) && rs.finish());
}

}  // namespace
