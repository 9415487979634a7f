// Why a private key could not be read or could not sign.
#pragma once

#include <cstdint>
#include <string>

namespace vornask::signing {

struct KeyError {
  enum class Kind : std::uint8_t {
    NotPem,
    LegacyFormat,
    NotPkcs8,
    PassphraseRequired,
    DecryptionFailed,
    MalformedKey,
    UnsupportedAlgorithm,
    RsaTooSmall,
    RsaTooLarge,
    KeyRejected,
    SigningFailed,
  };

  Kind kind = Kind::NotPem;
  std::uint64_t bits = 0;   // RsaTooSmall, RsaTooLarge
  std::uint64_t limit = 0;  // the minimum or maximum they miss

  std::string text() const;

  friend bool operator==(const KeyError&, const KeyError&) = default;
};

}  // namespace vornask::signing
