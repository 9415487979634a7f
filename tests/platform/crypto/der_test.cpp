// The DER reader's refusals, the writer's minimal forms, and the two meeting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/crypto/der.hpp"

namespace crypto = vornask::platform::crypto;
namespace der = crypto::der;
using crypto::ByteVec;

namespace {

ByteVec hex(std::string_view h) {
  ByteVec out;
  std::string digits;
  for (char c : h) {
    if (c != ' ') digits.push_back(c);
  }
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return out;
}

TEST(DerReader, RefusesBadEncodings) {
  struct Case {
    const char* name;
    std::string_view bytes;
    der::Error error;
  };
  const Case cases[] = {
      {"empty", "", der::Error::truncated},
      {"no length", "04", der::Error::truncated},
      {"content cut short", "04 05 00 01", der::Error::truncated},
      {"long length cut short", "04 82 01", der::Error::truncated},
      {"indefinite", "30 80 00 00", der::Error::indefinite_length},
      {"long form for a short length", "04 81 05 0001020304", der::Error::non_minimal_length},
      {"leading zero length byte", "04 82 00 80", der::Error::non_minimal_length},
      {"length past 64 bits", "04 89 010000000000000000", der::Error::oversized_length},
      {"huge length", "04 88 7FFFFFFFFFFFFFFF 00", der::Error::truncated},
      {"high tag below 31", "1F 1E 00", der::Error::bad_tag},
      {"high tag leading zero group", "1F 80 21 00", der::Error::bad_tag},
      {"high tag too long", "1F FF FF FF FF 01 00", der::Error::bad_tag},
      {"trailing byte", "05 00 00", der::Error::trailing_data},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ByteVec b = hex(c.bytes);
    const auto e = der::read_single(b);
    ASSERT_FALSE(e);
    EXPECT_EQ(e.error(), c.error);
    EXPECT_FALSE(der::message(e.error()).empty());
  }
}

TEST(DerReader, WalksNestedValuesOneLevelAtATime) {
  // SEQUENCE { INTEGER 5, [0] { NULL }, OCTET STRING "ab" }
  const ByteVec b = hex("30 0B 02 01 05 A0 02 05 00 04 02 61 62");
  const auto outer = der::read_single(b);
  ASSERT_TRUE(outer);
  der::Reader r(*outer);
  EXPECT_EQ(der::small_uint(*r.next(der::tags::integer)), 5u);
  EXPECT_FALSE(*r.next_if(der::tags::context(1, true)));  // absent option: nothing consumed
  const auto tagged = *r.next_if(der::tags::context(0, true));
  ASSERT_TRUE(tagged);
  EXPECT_EQ(tagged->encoding.size(), 4u);
  EXPECT_EQ(r.next(der::tags::integer).error(), der::Error::unexpected_tag);
  const auto str = r.next(der::tags::octet_string);
  ASSERT_TRUE(str);
  EXPECT_EQ(std::string(str->content.begin(), str->content.end()), "ab");
  EXPECT_FALSE(*r.next_if(der::tags::null));  // at the end: nothing
  EXPECT_TRUE(r.finish());
}

TEST(DerReader, FindsAnInnerLengthThatLiesAboutItsParent) {
  // The SEQUENCE claims 3 bytes; its INTEGER claims 5 of them.
  const ByteVec b = hex("30 03 02 05 01");
  const auto outer = der::read_single(b);
  ASSERT_TRUE(outer);
  der::Reader r(*outer);
  EXPECT_EQ(r.next().error(), der::Error::truncated);
}

TEST(DerReader, ChecksValueForms) {
  EXPECT_EQ(der::small_uint(*der::read_single(hex("02 02 00 80"))), 128u);
  EXPECT_EQ(der::small_uint(*der::read_single(hex("02 09 00 FFFFFFFFFFFFFFFF"))), UINT64_MAX);
  for (std::string_view bad : {"02 00", "02 02 00 7F", "02 02 FF 80", "02 01 80", "02 0A 01 000000000000000000"}) {
    const ByteVec b = hex(bad);
    EXPECT_FALSE(der::small_uint(*der::read_single(b))) << bad;
  }
  EXPECT_TRUE(der::integer(*der::read_single(hex("02 02 FF 7F"))));
  const ByteVec padded = hex("00 00 81 02");
  const auto m = der::magnitude(padded);
  EXPECT_EQ(ByteVec(m.begin(), m.end()), hex("81 02"));
  EXPECT_FALSE(der::oid(*der::read_single(hex("06 02 80 01"))));
  EXPECT_FALSE(der::oid(*der::read_single(hex("06 01 81"))));
  EXPECT_FALSE(der::oid(*der::read_single(hex("06 00"))));
  EXPECT_FALSE(der::null(*der::read_single(hex("05 01 00"))));
  EXPECT_EQ(der::integer(*der::read_single(hex("04 01 00"))).error(), der::Error::unexpected_tag);
}

TEST(DerReader, ReadsBitStringsBooleansAndAlgorithmIdentifiers) {
  struct Bits {
    const char* der;
    int unused;  // -1: refused
    std::size_t bytes;
  };
  for (const Bits& c : {Bits{"03 01 00", 0, 0}, Bits{"03 03 00 AB CD", 0, 2}, Bits{"03 02 07 80", 7, 1},
                        Bits{"03 02 07 81", -1, 0},  // a padding bit set
                        Bits{"03 01 07", -1, 0}, Bits{"03 00", -1, 0}, Bits{"03 02 08 00", -1, 0}}) {
    SCOPED_TRACE(c.der);
    const ByteVec encoded = hex(c.der);
    const auto b = der::bit_string(*der::read_single(encoded));
    EXPECT_EQ(b ? b->unused_bits : -1, c.unused);
    if (b) {
      EXPECT_EQ(b->bytes.size(), c.bytes);
    }
  }
  EXPECT_EQ(der::boolean(*der::read_single(hex("01 01 FF"))), true);
  EXPECT_EQ(der::boolean(*der::read_single(hex("01 01 00"))), false);
  EXPECT_FALSE(der::boolean(*der::read_single(hex("01 01 01"))));

  const ByteVec sha256 = hex("60 86 48 01 65 03 04 02 01");
  const ByteVec bare = hex("30 0B 06 09 60 86 48 01 65 03 04 02 01");
  const auto absent = der::algorithm_identifier(*der::read_single(bare));
  ASSERT_TRUE(absent);
  EXPECT_TRUE(std::ranges::equal(absent->oid, sha256));
  EXPECT_FALSE(absent->parameters);
  const ByteVec null_parameters = hex("30 0D 06 09 60 86 48 01 65 03 04 02 01 05 00");
  const auto with_null = der::algorithm_identifier(*der::read_single(null_parameters));
  ASSERT_TRUE(with_null && with_null->parameters);
  EXPECT_EQ(with_null->parameters->tag, der::tags::null);
  for (const char* bad : {"30 0F 06 09 60 86 48 01 65 03 04 02 01 05 00 05 00", "30 02 05 00", "31 00"}) {
    EXPECT_FALSE(der::algorithm_identifier(*der::read_single(hex(bad)))) << bad;
  }
}

TEST(DerOid, EncodesAtCompileTimeAndPrints) {
  constexpr der::Oid sha256{"2.16.840.1.101.3.4.2.1"};
  EXPECT_EQ(ByteVec(sha256.bytes().begin(), sha256.bytes().end()), hex("60 86 48 01 65 03 04 02 01"));
  constexpr der::Oid rsa{"1.2.840.113549.1.1.1"};
  const ByteVec enc = hex("06 09 2A 86 48 86 F7 0D 01 01 01");
  EXPECT_TRUE(der::is_oid(*der::read_single(enc), rsa));
  EXPECT_FALSE(der::is_oid(*der::read_single(enc), sha256));
  EXPECT_EQ(der::oid_text(rsa.bytes()), "1.2.840.113549.1.1.1");
  EXPECT_EQ(der::oid_text(sha256.bytes()), "2.16.840.1.101.3.4.2.1");
}

TEST(DerWriter, WritesMinimalForms) {
  struct Case {
    std::uint64_t value;
    std::string_view encoding;
  };
  for (const Case& c : {Case{0, "02 01 00"}, Case{127, "02 01 7F"}, Case{128, "02 02 00 80"},
                        Case{256, "02 02 01 00"}, Case{UINT64_MAX, "02 09 00 FFFFFFFFFFFFFFFF"}}) {
    der::Writer w;
    w.integer(c.value);
    EXPECT_EQ(std::move(w).take(), hex(c.encoding)) << c.value;
  }
  for (std::size_t len : {0u, 127u, 128u, 255u, 256u, 65'535u, 65'536u}) {
    der::Writer w;
    w.octet_string(ByteVec(len, 0xAB));
    const ByteVec out = std::move(w).take();
    const auto back = der::read_single(out);
    ASSERT_TRUE(back) << len;
    EXPECT_EQ(back->content.size(), len);
    const std::size_t header = len < 128 ? 2 : len < 256 ? 3 : len < 65'536 ? 4 : 5;
    EXPECT_EQ(out.size(), header + len);
  }
  ByteVec high;
  der::append_header(high, der::Tag{der::Class::context, true, 200}, 0);
  EXPECT_EQ(high, hex("BF 81 48 00"));
  EXPECT_EQ(der::read_single(high)->tag, (der::Tag{der::Class::context, true, 200}));
}

TEST(DerWriter, SortsSetMembersAndNests) {
  EXPECT_EQ(der::set_of({hex("04 01 02"), hex("02 01 01"), hex("04 01 01")}), hex("31 09 02 01 01 04 01 01 04 01 02"));
  der::Writer w;
  w.nested(der::tags::sequence, [](der::Writer& in) {
    in.oid(der::Oid{"1.2.840.113549.1.7.1"});
    in.null();
  });
  EXPECT_EQ(std::move(w).take(), hex("30 0D 06 09 2A 86 48 86 F7 0D 01 07 01 05 00"));
}

}  // namespace
