#include "platform/crypto/x509.hpp"

#include <openssl/x509.h>

#include "platform/crypto/openssl.hpp"

namespace vornask::platform::crypto::x509 {

std::expected<CertificateView, der::Error> view(Bytes data) {
  CertificateView v;
  v.der = data;
  auto outer = der::read_single(data);
  if (!outer) return std::unexpected(outer.error());
  if (outer->tag != der::tags::sequence) return std::unexpected(der::Error::unexpected_tag);
  der::Reader cert(*outer);
  auto tbs = cert.next(der::tags::sequence);
  if (!tbs) return std::unexpected(tbs.error());
  v.tbs = *tbs;
  auto sig_alg = cert.next(der::tags::sequence);
  if (!sig_alg) return std::unexpected(sig_alg.error());
  v.signature_algorithm = *sig_alg;
  auto sig = cert.next(der::tags::bit_string);
  if (!sig) return std::unexpected(sig.error());
  v.signature = *sig;
  if (auto done = cert.finish(); !done) return std::unexpected(done.error());

  der::Reader r(*tbs);
  auto version = r.next_if(der::tags::context(0, true));
  if (!version) return std::unexpected(version.error());
  if (*version) {
    auto inner = der::read_single((*version)->content);
    if (!inner) return std::unexpected(inner.error());
    auto n = der::small_uint(*inner);
    if (!n) return std::unexpected(n.error());
    v.version = *n;
  }
  // The remaining fields in order; each one must be there with its tag.
  struct Field {
    der::Element* into;
    der::Tag tag;
  };
  const Field fields[] = {
      {&v.serial, der::tags::integer},   {&v.tbs_signature_algorithm, der::tags::sequence},
      {&v.issuer, der::tags::sequence},  {&v.validity, der::tags::sequence},
      {&v.subject, der::tags::sequence}, {&v.spki, der::tags::sequence},
  };
  for (const Field& f : fields) {
    auto e = r.next(f.tag);
    if (!e) return std::unexpected(e.error());
    *f.into = *e;
  }
  if (auto serial = der::integer(v.serial); !serial) return std::unexpected(serial.error());
  // Optional issuerUniqueID [1] and subjectUniqueID [2], then extensions [3].
  for (std::uint32_t n : {1u, 2u}) {
    if (auto id = r.next_if(der::tags::context(n, false)); !id) return std::unexpected(id.error());
  }
  auto ext = r.next_if(der::tags::context(3, true));
  if (!ext) return std::unexpected(ext.error());
  if (*ext) {
    der::Reader wrapper(**ext);
    auto seq = wrapper.next(der::tags::sequence);
    if (!seq) return std::unexpected(seq.error());
    if (auto done = wrapper.finish(); !done) return std::unexpected(done.error());
    v.extensions = *seq;
  }
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return v;
}

bool library_accepts(Bytes der) {
  if (der.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  const unsigned char* p = der.data();
  openssl::Ptr<X509> cert(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
  return cert != nullptr && p == der.data() + der.size();
}

}  // namespace vornask::platform::crypto::x509
