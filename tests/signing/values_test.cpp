// The value readers: one table per reader, each value read as a span that
// starts inside a larger input, so error offsets count from the span.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "signing/dict.hpp"
#include "signing/lexer.hpp"
#include "signing/object.hpp"
#include "signing/scan.hpp"
#include "support/pdf_builder.hpp"

namespace vornask::signing {
namespace {

using testing::outcome;

// These three bytes shift each span away from offset 0, so a reader that reported offsets from the
// start of the input would be 3 too high in the tables below.
constexpr std::string_view lead = "/K ";

struct Spanned {
  std::string input;
  Span span;
};

// For "abc" the input is "/K abc" and the span is 3 to 6, with the end exclusive.
Spanned after_lead(std::string_view value) {
  return {std::string(lead) + std::string(value), {lead.size(), lead.size() + value.size()}};
}

// A value and what reading it shows: the result, or the error's text.
struct Case {
  std::string value;
  std::string expected;
};

// Reads each case's value as a span after the lead with `read`, which
// returns a Result, and compares `show(input, result)` or the error's text.
template <class Read, class Show>
void check_all(const std::vector<Case>& cases, Read read, Show show) {
  for (const Case& c : cases) {
    // The input lives in `s` until the comparison is done, because `show` reads the bytes again
    // through the result's spans.
    const Spanned s = after_lead(c.value);
    auto r = read(as_bytes(s.input), s.span);
    EXPECT_EQ(r ? show(as_bytes(s.input), *r) : r.error().text(), c.expected) << c.value;
  }
}

TEST(ValueReaders, UnsignedIntegers) {
  // Whitespace around the number is skipped, but a further token is refused where it starts, as in
  // "5 0 R" at 2. The largest 64-bit value passes and one more does not. Leading zeros count
  // towards a limit of 20 digits, so a 1 written with 21 digits is out of range. A value holding
  // just a comment fails at its end, 15.
  const std::vector<Case> cases = {
      {" 42 ", "42"},
      {"18446744073709551615", "18446744073709551615"},
      {"00000000000000000001", "1"},
      {"000000000000000000001", "value out of range at byte offset 0: the number"},
      {"18446744073709551616", "value out of range at byte offset 0: the number"},
      {"5 0 R", "malformed PDF at byte offset 2: the number"},
      {"abc", "malformed PDF at byte offset 0: the number"},
      {"-1", "malformed PDF at byte offset 0: the number"},
      {"%only a comment", "malformed PDF at byte offset 15: the number"},
  };
  check_all(
      cases, [](Bytes in, Span v) { return object::parse_uint(in, v, "the number"); },
      [](Bytes, std::uint64_t n) { return std::to_string(n); });
}

TEST(ValueReaders, References) {
  // The highest number accepted is 8388607 and the highest generation 65535. A generation out of
  // range is reported at offset 1, right after the object number and before the space, while a
  // missing `R` is reported at the token found in its place. `Rx` is one token, so it does not
  // count as `R`, yet separate text after the `R` is ignored.
  const std::vector<Case> cases = {
      {"12 0 R", "12 0"},
      {"8388607 65535 R and then anything", "8388607 65535"},
      {"1 %c\n 0 R", "1 0"},
      {"8388608 0 R", "value out of range at byte offset 0: the ref"},
      {"1 65536 R", "value out of range at byte offset 1: the ref"},
      {"1 0", "malformed PDF at byte offset 3: the ref"},
      {"1 0 Rx", "malformed PDF at byte offset 4: the ref"},
      {"1 R", "malformed PDF at byte offset 2: the ref"},
      {"/Name", "malformed PDF at byte offset 0: the ref"},
  };
  check_all(
      cases, [](Bytes in, Span v) { return object::parse_ref(in, v, "the ref"); },
      [](Bytes, Ref r) { return std::to_string(r.number) + " " + std::to_string(r.generation); });
}

TEST(ValueReaders, ArrayElements) {
  // A bracket inside a string does not close the array, and `3 0 R` is one element, not three.
  // When a comment swallows the closing bracket, the elements read so far are still returned;
  // scan_value refuses such an array.
  const std::vector<Case> cases = {
      {"[1 /A (x]) <<>> [2] 3 0 R <af>]", "1|/A|(x])|<<>>|[2]|3 0 R|<af>"},
      {"[ ]", ""},
      {"[1 %runs to the end", "1"},
      {"[1 (open", "malformed PDF at byte offset 8: the end of a literal string"},
      {"1", "malformed PDF at byte offset 0: the kids"},
  };
  check_all(
      cases, [](Bytes in, Span v) { return object::array_elements(in, v, "the kids"); },
      [](Bytes in, const std::vector<Span>& elements) {
        std::string joined;
        // Element spans count from the start of the whole input, unlike error offsets, so they are
        // looked up in `in` directly.
        for (const Span e : elements) joined += (joined.empty() ? "" : "|") + std::string(text(in, e));
        return joined;
      });
}

// One value scanned from the start of the text: the span it covers, or the
// error.
TEST(ValueReaders, ScanValue) {
  // An integer is extended to a reference if a second number and `R` follow, even across a
  // comment; "1 0 obj" therefore falls back to "1". In a string, an escaped parenthesis is skipped
  // and nested pairs must balance. Unclosed values are reported at the end of the input, for
  // example 4 for "[1 2".
  const std::vector<Case> cases = {
      {"  1 0 R /Next", "1 0 R"},
      {"1 0 obj", "1"},
      {"1 %c\n 0 R", "1 %c\n 0 R"},
      {"+ 0 R", "+ 0 R"},
      {"-1.5/A", "-1.5"},
      {"true]", "true"},
      {"/Name#20x/B", "/Name#20x"},
      {"(a\\)b(c)d) tail", "(a\\)b(c)d)"},
      {"<0A1b> tail", "<0A1b>"},
      {"<</A [1 <</B (x)>>]>> tail", "<</A [1 <</B (x)>>]>>"},
      {"(abc", "malformed PDF at byte offset 4: the end of a literal string"},
      {"(ends in a backslash\\", "malformed PDF at byte offset 21: the end of a literal string"},
      {"<0A1b", "malformed PDF at byte offset 5: the end of a hexadecimal string"},
      {"[1 2", "malformed PDF at byte offset 4: the end of an array"},
      {"[1 2 % comment", "malformed PDF at byte offset 14: the end of an array"},
      {"  ", "malformed PDF at byte offset 2: a value, but the file ends here"},
      {") x", "malformed PDF at byte offset 0: a value"},
      {"{", "malformed PDF at byte offset 0: a value"},
      {"<</A 1 2>>", "malformed PDF at byte offset 7: a key name or the end of the dictionary"},
      {"<</A", "malformed PDF at byte offset 4: a value, but the file ends here"},
  };
  for (const Case& c : cases) {
    const Bytes in = as_bytes(c.value);
    auto r = scan::scan_value(in, 0, 0);
    EXPECT_EQ(r ? std::string(text(in, *r)) : r.error().text(), c.expected) << c.value;
  }
}

TEST(ValueReaders, NestingCap) {
  // With `closed` false the input just stops after the 1, so the cap has to be hit before the
  // missing brackets are noticed.
  const auto nested = [](std::size_t arrays, bool closed) {
    return "<</A " + std::string(arrays, '[') + "1" + (closed ? std::string(arrays, ']') : "") + ">>";
  };
  const std::string cap = "limit exceeded while reading the document: dictionary/array nesting (cap 64)";
  // The outer dictionary counts as one level: 63 arrays inside it reach the cap of 64, and one
  // more exceeds it.
  EXPECT_EQ(outcome(Dict::parse(as_bytes(nested(63, true)), 0)), "ok");
  EXPECT_EQ(outcome(Dict::parse(as_bytes(nested(64, true)), 0)), cap);
  EXPECT_EQ(outcome(Dict::parse(as_bytes(nested(100'000, false)), 0)), cap);
  // Dictionaries nested in dictionaries count against the same cap as arrays.
  std::string dicts = "<<";
  for (int i = 0; i < 100'000; ++i) dicts += "/A <<";
  EXPECT_EQ(outcome(Dict::parse(as_bytes(dicts), 0)), cap);
}

TEST(ValueReaders, DictionaryLookups) {
  const std::string in = "junk << /A 1 /B (x) /A 2 /C 3 0 R %c\n/D <</A 9>> >>";
  // Parsing starts at offset 5, on the `<<` after "junk ".
  auto d = Dict::parse(as_bytes(in), 5);
  ASSERT_TRUE(d) << d.error().text();
  // Both `/A` entries are kept, which makes five, and the `/A` inside `/D` belongs to the inner
  // dictionary. A lookup by key returns the first match, hence "1" below.
  EXPECT_EQ(d->entries().size(), 5u);
  EXPECT_EQ(d->text(*d->get("A")), "1");
  EXPECT_TRUE(d->has("D"));
  EXPECT_FALSE(d->has("E"));
  EXPECT_EQ(d->get_uint("A", "a")->value(), 1u);
  // A missing key is a successful result holding no value; a key whose value has the wrong type is
  // an error, as `/B` shows below.
  EXPECT_FALSE(d->get_uint("E", "e")->has_value());
  EXPECT_EQ(d->get_ref("C", "c")->value(), (Ref{3, 0}));
  EXPECT_EQ(d->get_uint("B", "the B").error().text(), "malformed PDF at byte offset 0: the B");

  auto span = object::dict_value_span(as_bytes(in), 5, "D");
  // The outer check is for an error and the inner one for a missing key, so the value needs two
  // dereferences.
  ASSERT_TRUE(span && *span);
  EXPECT_EQ(text(as_bytes(in), **span), "<</A 9>>");
  EXPECT_EQ(object::dict_value_span(as_bytes(in), 5, "E")->has_value(), false);
  // The whole dictionary is checked even after the key was found.
  EXPECT_EQ(outcome(object::dict_value_span(as_bytes(std::string_view("<</A 1 /B )>>")), 0, "A")),
            "malformed PDF at byte offset 10: a value");
}

TEST(ValueReaders, EntryCap) {
  const auto entries = [](int n) {
    std::string s = "<<";
    // No space is needed between entries, since the next `/` ends the preceding number.
    for (int i = 0; i < n; ++i) s += "/K" + std::to_string(i) + " 0";
    return s + ">>";
  };
  EXPECT_EQ(outcome(Dict::parse(as_bytes(entries(4096)), 0)), "ok");
  EXPECT_EQ(outcome(Dict::parse(as_bytes(entries(4097)), 0)),
            "limit exceeded while reading the document: dictionary entries (cap 4096)");
}

TEST(ValueReaders, Lexer) {
  // The comment ends at the line break, `startxref` covers 7 to 15, the digits 17 to 19, and the
  // `x` is at 20.
  const std::string in = " %c\r\n  startxref 123x";
  EXPECT_EQ(lexer::skip_whitespace(as_bytes(in), 0), 7u);
  EXPECT_EQ(outcome(lexer::expect_keyword(as_bytes(in), 0, "startxref", "k")), "ok");
  // The keyword has to match from the start of the token; the "xref" at the end of "startxref" is
  // not enough.
  EXPECT_EQ(outcome(lexer::expect_keyword(as_bytes(in), 0, "xref", "the xref")),
            "malformed PDF at byte offset 7: the xref");
  // Reading starts on the space at 16, which is skipped, and stops at the first character that is
  // not a digit, so `end` is 20.
  auto n = lexer::read_uint(as_bytes(in), 16, "n");
  ASSERT_TRUE(n);
  EXPECT_EQ(n->value, 123u);
  EXPECT_EQ(n->end, 20u);
  // A token may be read from the middle of a word: from 18 it runs to the end of the input.
  EXPECT_EQ(text(as_bytes(in), lexer::read_token(as_bytes(in), 18)), "23x");
}

}  // namespace
}  // namespace vornask::signing
