/*
 * Reads PEM text into a list of trusted certificates. The result is all or nothing: the first
 * block that fails turns the whole input into an error, and no partial list is returned.
 */
#include "verify/anchors.hpp"

#include <string_view>

#include "platform/crypto/pem.hpp"
#include "platform/utf8/utf8.hpp"

namespace vornask::verify {

namespace {

bool blank(std::string_view text) {
  // Empty text has no such character either, so it counts as blank.
  return text.find_first_not_of(std::string_view("\t\n\f\r ", 5)) == std::string_view::npos;
}

}  // namespace

Result<TrustAnchors> TrustAnchors::from_pem(Bytes bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (blank(text)) return std::unexpected(VerifyError(VerifyError::NoTrustAnchor{}));
  // Counted on the raw text before any block is decoded, so too long a list costs no certificate
  // parsing. 64 begin lines pass and 65 do not.
  if (platform::crypto::pem::count_begin_lines(text, "CERTIFICATE") > max_anchors) {
    return std::unexpected(VerifyError::limit_exceeded("trust anchors", max_anchors));
  }
  const VerifyError not_pem = VerifyError::TrustAnchorsNotPem{};
  if (!platform::utf8::is_valid(text)) return std::unexpected(not_pem);
  auto blocks = platform::crypto::pem::read_all(text);
  if (!blocks || blocks->empty()) return std::unexpected(not_pem);
  std::vector<Certificate> certificates;
  for (const auto& block : *blocks) {
    if (block.label != "CERTIFICATE") return std::unexpected(not_pem);
    auto cert = Certificate::from_der(platform::crypto::view(block.der));
    if (!cert) return std::unexpected(not_pem);
    certificates.push_back(std::move(*cert));
  }
  return TrustAnchors(std::move(certificates));
}

}  // namespace vornask::verify
