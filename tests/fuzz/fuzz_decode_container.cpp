// The signature container reader on arbitrary bytes. Besides not crashing:
// every refusal is one UTF-8 line and the fuzz entry point gives the same
// answer as the reader; a container that reads has a signer certificate, at
// most 31 others and signed attributes that are one DER SET; the same bytes
// give the same answers twice.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.hpp"
#include "platform/crypto/der.hpp"
#include "verify/container.hpp"

namespace {

namespace verify = vornask::verify;
namespace der = vornask::platform::crypto::der;
using vornask::fuzz::require;

std::string text_of(verify::Bytes b) { return std::string(b.begin(), b.end()); }

std::string run(const verify::Bytes input) {
  const auto entry = verify::fuzz::decode_container(input);
  const auto c = verify::container::parse(input);
  require(entry.has_value() == c.has_value(), "the entry point answers as the reader");
  if (!c) {
    const std::string text = c.error().text();
    vornask::fuzz::require_line(text, "a refusal on one UTF-8 line");
    require(entry.error() == c.error(), "the entry point's refusal is the reader's");
    return text;
  }
  require(!c->signer.der().empty(), "a signer certificate");
  require(c->others.size() < verify::container::max_certificates, "at most 32 certificates");
  const auto set = der::read_single(c->signed_attributes);
  require(set.has_value() && set->tag == der::tags::set, "the signed attributes are one SET");
  std::string log = text_of(c->signer.der()) + text_of(c->signed_attributes) + text_of(c->message_digest) +
                    text_of(c->signature) + std::to_string(static_cast<int>(c->algorithm));
  for (const auto& other : c->others) log += text_of(other.der());
  return log;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vornask::fuzz::same_answer_twice(verify::Bytes(data, size), run);
  return 0;
}
