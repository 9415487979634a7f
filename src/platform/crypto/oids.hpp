// The object identifiers of keys, signatures, X.509 and CMS that the signing
// half writes and reads.
#pragma once

#include <array>

#include "platform/crypto/der.hpp"

namespace vornask::platform::crypto::oids {

// Algorithms
inline constexpr der::Oid sha256{"2.16.840.1.101.3.4.2.1"};
inline constexpr der::Oid rsa_encryption{"1.2.840.113549.1.1.1"};
inline constexpr der::Oid ecdsa_with_sha256{"1.2.840.10045.4.3.2"};
inline constexpr der::Oid sha256_with_rsa_encryption{"1.2.840.113549.1.1.11"};
inline constexpr der::Oid ec_public_key{"1.2.840.10045.2.1"};
inline constexpr der::Oid prime256v1{"1.2.840.10045.3.1.7"};

// X.509 extensions
inline constexpr der::Oid basic_constraints{"2.5.29.19"};

// CMS content types and signed attributes
inline constexpr der::Oid data{"1.2.840.113549.1.7.1"};
inline constexpr der::Oid signed_data{"1.2.840.113549.1.7.2"};
inline constexpr der::Oid content_type{"1.2.840.113549.1.9.3"};
inline constexpr der::Oid message_digest{"1.2.840.113549.1.9.4"};

// Password-based encryption of PKCS#8 keys
inline constexpr der::Oid pbes2{"1.2.840.113549.1.5.13"};
inline constexpr der::Oid pbkdf2{"1.2.840.113549.1.5.12"};
inline constexpr der::Oid scrypt{"1.3.6.1.4.1.11591.4.11"};
inline constexpr der::Oid hmac_sha1{"1.2.840.113549.2.7"};
// HMAC with SHA-224, SHA-256, SHA-384 and SHA-512
inline constexpr std::array hmac_sha2{der::Oid{"1.2.840.113549.2.8"}, der::Oid{"1.2.840.113549.2.9"},
                                      der::Oid{"1.2.840.113549.2.10"}, der::Oid{"1.2.840.113549.2.11"}};
inline constexpr der::Oid aes128_cbc{"2.16.840.1.101.3.4.1.2"};
inline constexpr der::Oid aes192_cbc{"2.16.840.1.101.3.4.1.22"};
inline constexpr der::Oid aes256_cbc{"2.16.840.1.101.3.4.1.42"};

}  // namespace vornask::platform::crypto::oids
