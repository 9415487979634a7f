/*
 * Splits a DER certificate into borrowed elements and decodes some of them on request. view walks
 * the outer SEQUENCE and then the signed part in their fixed order, stopping at the first error.
 * validity, public_key_bits and is_ca start from the elements it stored, so they need a view that
 * succeeded and bytes that are still alive. time turns either ASN.1 time form into seconds by way
 * of the calendar helpers. library_accepts is separate: it parses the bytes with libcrypto and
 * uses no view.
 */
#include "platform/crypto/x509.hpp"

#include <openssl/x509.h>

#include "platform/crypto/oids.hpp"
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
  // next_if has two layers: a failed result means malformed data, while an empty optional inside a
  // good one means the field is absent.
  auto version = r.next_if(der::tags::context(0, true));
  if (!version) return std::unexpected(version.error());
  if (*version) {
    // The [0] tag is explicit, so the INTEGER sits inside it as a complete element of its own.
    // Without the tag, version keeps its default of 0, which is v1.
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
  // The serial is decoded only as a check; the number is dropped and the view keeps the raw
  // element.
  if (auto serial = der::integer(v.serial); !serial) return std::unexpected(serial.error());
  // Optional issuerUniqueID [1] and subjectUniqueID [2], then extensions [3].
  for (std::uint32_t n : {1u, 2u}) {
    // These fields are implicitly tagged bit strings, hence the primitive form of the tag. They
    // are stepped over and not kept, but must be consumed so that the extensions come next.
    if (auto id = r.next_if(der::tags::context(n, false)); !id) return std::unexpected(id.error());
  }
  auto ext = r.next_if(der::tags::context(3, true));
  if (!ext) return std::unexpected(ext.error());
  if (*ext) {
    der::Reader wrapper(**ext);
    auto seq = wrapper.next(der::tags::sequence);
    if (!seq) return std::unexpected(seq.error());
    // The explicit [3] wrapper may hold just the one SEQUENCE.
    if (auto done = wrapper.finish(); !done) return std::unexpected(done.error());
    v.extensions = *seq;
  }
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return v;
}

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t days_from_civil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, which puts the leap day last: January and February belong to the
  // year before. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080, so 584388
  // + 135080 - 719468 gives 0.
  y -= m <= 2;
  // Division truncates towards zero, so negative years are shifted to round down: y = -1 gives era
  // -1 and yoe 399.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // The fraction yields the days before the month, counted from March: for May, (153 * 2 + 2) / 5
  // = 61, which is 31 + 30.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned days_in_month(std::int64_t y, unsigned m) {
  static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must be 1 to 12, as it indexes the table; time tests the month before it calls this.
  return m == 2 && leap(y) ? 29 : days[m - 1];
}

}  // namespace

std::expected<std::int64_t, der::Error> time(const der::Element& e) {
  std::size_t year_digits = 0;
  if (e.tag == der::tags::utc_time) {
    year_digits = 2;
  } else if (e.tag == der::tags::generalized_time) {
    year_digits = 4;
  } else {
    return std::unexpected(der::Error::unexpected_tag);
  }
  const Bytes c = e.content;
  // Ten digits for month to second plus the Z make 11, so the whole is 13 characters for UTCTime
  // and 15 for GeneralizedTime. The loop below leaves out the last character, already known to be
  // Z.
  if (c.size() != year_digits + 11 || c.back() != 'Z') return std::unexpected(der::Error::bad_value);
  for (std::size_t i = 0; i + 1 < c.size(); ++i) {
    if (c[i] < '0' || c[i] > '9') return std::unexpected(der::Error::bad_value);
  }
  std::size_t pos = 0;
  auto digits = [&](std::size_t n) {
    unsigned v = 0;
    for (std::size_t i = 0; i < n; ++i) v = v * 10 + static_cast<unsigned>(c[pos++] - '0');
    return v;
  };
  std::int64_t year = digits(year_digits);
  // So 49 becomes 2049 and 50 becomes 1950.
  if (year_digits == 2) year += year >= 50 ? 1900 : 2000;
  // Each call moves pos forward, so these declarations must stay in the order of the text.
  const unsigned month = digits(2), day = digits(2), hour = digits(2), minute = digits(2), second = digits(2);
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 || minute > 59 ||
      second > 59) {
    return std::unexpected(der::Error::bad_value);
  }
  return days_from_civil(year, month, day) * 86'400 + hour * 3'600 + minute * 60 + second;
}

std::expected<Validity, der::Error> validity(const CertificateView& v) {
  der::Reader r(v.validity);
  auto not_before = r.next();
  if (!not_before) return std::unexpected(not_before.error());
  auto not_after = r.next();
  if (!not_after) return std::unexpected(not_after.error());
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  auto from = time(*not_before);
  if (!from) return std::unexpected(from.error());
  auto to = time(*not_after);
  if (!to) return std::unexpected(to.error());
  return Validity{*from, *to};
}

std::expected<der::BitString, der::Error> public_key_bits(const CertificateView& v) {
  der::Reader r(v.spki);
  // The algorithm is only stepped over; the key bits follow it, and nothing may come after them.
  if (auto algorithm = r.next(der::tags::sequence); !algorithm) return std::unexpected(algorithm.error());
  auto key = r.next(der::tags::bit_string);
  if (!key) return std::unexpected(key.error());
  if (auto done = r.finish(); !done) return std::unexpected(done.error());
  return der::bit_string(*key);
}

bool is_ca(const CertificateView& v) {
  if (!v.extensions) return false;
  der::Reader list(*v.extensions);
  while (!list.at_end()) {
    // Extension ::= SEQUENCE { extnID, critical BOOLEAN DEFAULT FALSE, extnValue OCTET STRING }
    auto extension = list.next(der::tags::sequence);
    if (!extension) return false;
    der::Reader fields(*extension);
    auto id = fields.next(der::tags::oid);
    if (!id) return false;
    // Other extensions are passed over without reading the rest of their fields. The first
    // basicConstraints decides the result, as every path below returns.
    if (!der::is_oid(*id, oids::basic_constraints)) continue;
    if (auto critical = fields.next_if(der::tags::boolean); !critical) return false;
    auto value = fields.next(der::tags::octet_string);
    if (!value || !fields.finish()) return false;
    // BasicConstraints ::= SEQUENCE { cA BOOLEAN DEFAULT FALSE, pathLenConstraint INTEGER OPTIONAL }
    auto constraints = der::read_single(value->content);
    if (!constraints || constraints->tag != der::tags::sequence) return false;
    der::Reader inside(*constraints);
    auto ca = inside.next_if(der::tags::boolean);
    // DER leaves out a BOOLEAN that equals its default, so a missing cA means false.
    if (!ca || !*ca) return false;
    const auto flag = der::boolean(**ca);
    return flag && *flag;
  }
  return false;
}

bool library_accepts(Bytes der) {
  // The length is cast to long, which has only 32 bits on some platforms.
  if (der.size() > static_cast<std::size_t>(INT32_MAX)) return false;
  const unsigned char* p = der.data();
  openssl::Ptr<X509> cert(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
  return cert != nullptr && p == der.data() + der.size();
}

}  // namespace vornask::platform::crypto::x509
