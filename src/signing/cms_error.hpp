// Why the signature container could not be built.
#pragma once

#include <cstdint>
#include <string>

namespace vornask::signing {

struct CmsError {
  enum class Kind : std::uint8_t { CertificateNotPem, MalformedCertificate, EncodingFailed };

  Kind kind = Kind::CertificateNotPem;

  std::string text() const;

  friend bool operator==(const CmsError&, const CmsError&) = default;
};

}  // namespace vornask::signing
