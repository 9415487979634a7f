// The generic read: scalar resolution, positions, and what it refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "platform/yaml/node.hpp"

namespace y = vornask::platform::yaml;

namespace {

// For texts that are expected to parse. ADD_FAILURE is used because the fatal ASSERT macros need a
// function returning void; it puts the parser's message in the test log.
y::Document must_parse(std::string_view text) {
  auto doc = y::parse(text);
  if (!doc) ADD_FAILURE() << doc.error().text();
  return std::move(doc).value();
}

// Folds success and failure into one string, so a single comparison checks that a text is refused
// and with which path, message and position.
std::string refusal(std::string_view text) {
  auto doc = y::parse(text);
  return doc ? std::string("accepted") : doc.error().text();
}

}  // namespace

TEST(YamlTree, PlainScalarsResolveByTheCoreSchema) {
  struct Case {
    const char* text;
    y::Kind kind;
  };
  // The near misses matter most. `nULL` is not one of the three accepted spellings of null, `0123`
  // has a leading zero, and `inf` lacks its dot, so all stay strings. `1e400` is too large for a
  // double and also stays a string, while the twenty-digit integer exceeds 18446744073709551615
  // and becomes a float. `-0` counts as unsigned, since its value is not negative.
  const Case cases[] = {
      {"", y::Kind::Null},         {"~", y::Kind::Null},          {"null", y::Kind::Null},
      {"Null", y::Kind::Null},     {"NULL", y::Kind::Null},       {"nULL", y::Kind::String},
      {"true", y::Kind::Bool},     {"False", y::Kind::Bool},      {"TRUE", y::Kind::Bool},
      {"yes", y::Kind::String},    {"5", y::Kind::UInt},          {"+5", y::Kind::UInt},
      {"-0", y::Kind::UInt},       {"-5", y::Kind::NegInt},       {"0x1F", y::Kind::UInt},
      {"0o17", y::Kind::UInt},     {"0123", y::Kind::String},     {"2.0", y::Kind::Float},
      {".5", y::Kind::Float},      {"5.", y::Kind::Float},        {"1e3", y::Kind::Float},
      {"-2.5E-3", y::Kind::Float}, {".inf", y::Kind::Float},      {"-.Inf", y::Kind::Float},
      {".NaN", y::Kind::Float},    {"1e400", y::Kind::String},    {"1.2.3", y::Kind::String},
      {"12pt", y::Kind::String},   {"inf", y::Kind::String},      {"99999999999999999999", y::Kind::Float},
  };
  for (const Case& c : cases) {
    // The prefix makes the scalar a mapping value, so the empty text is tested as a key with
    // nothing after it.
    auto doc = must_parse(std::string("v: ") + c.text);
    EXPECT_EQ(doc.root().value(0).kind(), c.kind) << c.text;
  }
  // Ends with the lowest signed and the highest unsigned 64-bit value, the limits of the two
  // integer kinds. `1e-400` underflows to zero and is still a float, unlike the overflowing
  // `1e400` above.
  auto doc = must_parse("[5, -7, 0x10, 2.5, 1e-400, -9223372036854775808, 18446744073709551615]");
  const y::Node& r = doc.root();
  EXPECT_EQ(r.element(0).unsigned_value(), 5u);
  EXPECT_EQ(r.element(1).negative_value(), -7);
  EXPECT_EQ(r.element(2).unsigned_value(), 16u);
  EXPECT_EQ(r.element(3).float_value(), 2.5);
  EXPECT_EQ(r.element(4).float_value(), 0.0);
  EXPECT_EQ(r.element(5).negative_value(), INT64_MIN);
  EXPECT_EQ(r.element(6).unsigned_value(), UINT64_MAX);
  // The source spelling stays available next to the resolved number.
  EXPECT_EQ(r.element(0).text(), "5");
}

TEST(YamlTree, QuotedAndTaggedScalars) {
  // Tags of the YAML namespace decide the kind and are then dropped: `!!str 5` is a string and
  // `!!int "7"` an integer despite its quotes. Local tags are kept, and their content resolves as
  // if untagged, so `!center ~` is a tagged null.
  auto doc = must_parse("a: '5'\nb: \"null\"\nc: !!str 5\nd: !!int \"7\"\ne: !!float 1\nf: !center ~\ng: !x 5\nh: |\n  5\n");
  const y::Node& r = doc.root();
  EXPECT_EQ(r.value(0).kind(), y::Kind::String);
  EXPECT_EQ(r.value(0).style(), y::ScalarStyle::SingleQuoted);
  EXPECT_EQ(r.value(1).kind(), y::Kind::String);
  EXPECT_EQ(r.value(2).kind(), y::Kind::String);
  EXPECT_FALSE(r.value(2).tagged());
  EXPECT_EQ(r.value(3).kind(), y::Kind::UInt);
  EXPECT_EQ(r.value(4).kind(), y::Kind::Float);
  EXPECT_TRUE(r.value(5).tagged());
  EXPECT_EQ(r.value(5).tag_name(), "center");
  EXPECT_EQ(r.value(5).kind(), y::Kind::Null);
  EXPECT_EQ(r.value(6).kind(), y::Kind::UInt);
  // The root carries no tag of its own; the answer comes from the values of f and g further down.
  EXPECT_TRUE(r.has_tag_below());
  EXPECT_EQ(r.value(7).kind(), y::Kind::String);
  // A literal block keeps its final line break and is a string whatever it contains.
  EXPECT_EQ(r.value(7).text(), "5\n");
  EXPECT_TRUE(must_parse("a: \"\"").root().value(0).kind() == y::Kind::String);
  // Both `a:` and `a: ~` resolve to null; this flag is what tells them apart, and record reading
  // on the stream depends on that difference.
  EXPECT_TRUE(must_parse("a:").root().value(0).empty_value());
  EXPECT_FALSE(must_parse("a: ~").root().value(0).empty_value());

  // A verbatim tag outside the YAML namespace is a tag like a local one.
  auto verbatim = must_parse("a: !<money> 5\nb: !<!x> [1]\nc: !!binary x\nd: !<tag:yaml.org,2002:str> 5\ne: ! 5\n");
  const y::Node& v = verbatim.root();
  EXPECT_TRUE(v.value(0).tagged());
  // What makes a tag local is the leading exclamation mark, not the way it is written. `!<money>`
  // has none, while `!<!x>` has one, and `tag_name` leaves it out.
  EXPECT_FALSE(v.value(0).local_tag());
  EXPECT_EQ(v.value(0).tag(), "money");
  EXPECT_EQ(v.value(0).tag_name(), "money");
  EXPECT_EQ(v.value(0).kind(), y::Kind::UInt);
  EXPECT_TRUE(v.value(1).local_tag());
  EXPECT_EQ(v.value(1).tag_name(), "x");
  EXPECT_TRUE(v.has_tag_below());
  // None of these three keeps a tag, yet each one settles the kind as string. That includes the
  // lone `!`, which stops 5 from resolving to an integer.
  for (std::size_t i : {2u, 3u, 4u}) {
    EXPECT_FALSE(v.value(i).tagged()) << i;
    EXPECT_EQ(v.value(i).kind(), y::Kind::String) << i;
  }

  // A core tag whose content does not fit is an error and does not fall back to a string. The
  // position is that of the tag: column 4, where `abc` itself starts at column 10.
  EXPECT_EQ(refusal("a: !!int abc"), "a: invalid value: string \"abc\", expected an integer at line 1 column 4");
  EXPECT_EQ(refusal("a: !!bool yes"), "a: invalid value: string \"yes\", expected a boolean at line 1 column 4");
  EXPECT_EQ(refusal("a: !!null x"), "a: invalid value: string \"x\", expected null at line 1 column 4");
}

TEST(YamlTree, PositionsCountFromOne) {
  auto doc = must_parse("# head\npage:\n  size: A4\nlist:\n  - [1, 2]\n");
  const y::Node& r = doc.root();
  EXPECT_EQ(r.mark(), (y::Mark{2, 1}));
  EXPECT_EQ(r.value(0).mark(), (y::Mark{3, 3}));
  EXPECT_EQ(r.value(0).value(0).mark(), (y::Mark{3, 9}));
  EXPECT_EQ(r.value(1).element(0).mark(), (y::Mark{5, 5}));
  EXPECT_EQ(r.value(1).element(0).element(1).mark(), (y::Mark{5, 9}));
  // Compares addresses: `find` hands out the node in the tree, not a copy, and a null pointer for
  // a key that is not there.
  EXPECT_EQ(r.find("list"), &r.value(1));
  EXPECT_EQ(r.find("nothing"), nullptr);
}

TEST(YamlTree, EmptyTextIsAnEmptyValueWithoutPosition) {
  auto doc = must_parse("");
  EXPECT_TRUE(doc.root().empty_value());
  EXPECT_FALSE(doc.root().mark().known());
  EXPECT_TRUE(must_parse("# only a comment\n").root().empty_value());
}

TEST(YamlTree, Refusals) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"a: 1\nb:\n  c: 1\n  c: 2\n", "b: duplicate field `c` at line 4 column 3"},
      {"[x, {'a b': 1, \"a b\": 2}]", "[1]: duplicate field `a b` at line 1 column 16"},
      {"{1: a, 0x1: b}", "mapping holds the key integer `1` twice at line 1 column 8"},
      {"{[a]: 1, [a]: 2}", "mapping holds the same key twice at line 1 column 10"},
      {"a: 1\n---\nb: 2\n", "more than one document in the YAML text at line 2 column 1"},
      {"a: *nope\n", "a: unknown anchor `nope` at line 1 column 4"},
      {"a: &x [1, *x]\n", "a[1]: alias `x` refers to a node that holds it at line 1 column 11"},
      {"a: [1, 2\n", "did not find expected ',' or ']', while parsing a flow sequence at line 2 column 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(refusal(c.text), c.message) << c.text;
  // !!str a and a are one key, in small and large mappings alike; a tag
  // the layer keeps makes another key.
  std::string keys = "{";
  // Twenty distinct keys come first, so that the duplicate is looked for in a larger mapping than
  // the two-key one below.
  for (int i = 0; i < 20; ++i) keys += "k" + std::to_string(i) + ": 1, ";
  EXPECT_EQ(refusal("{a: 1, !!str a: 2}"), "duplicate field `a` at line 1 column 8");
  // `a: 1, ` adds six characters after the prefix and columns count from one, hence the 7. The
  // mark is on the tag, not on the `a` after it.
  EXPECT_EQ(refusal(keys + "a: 1, !!str a: 2}"), "duplicate field `a` at line 1 column " + std::to_string(keys.size() + 7));
  EXPECT_EQ(refusal("{a: 1, !x a: 2, !<x> a: 3}"), "accepted");
  // A key that differs only by kind is another key.
  EXPECT_EQ(refusal("{1: a, '1': b, true: c, 'true': d}"), "accepted");
  // Large mappings check through a hash set, collection keys included.
  std::string many = "{";
  // Comparing 40,000 keys pair by pair would take about 800 million comparisons. Sequences serve
  // as keys so that hashing of collections is exercised too.
  for (int i = 0; i < 40'000; ++i) many += "[k" + std::to_string(i) + "]: 1, ";
  EXPECT_EQ(refusal(many + "}"), "accepted");
  EXPECT_EQ(refusal(many + "[k3]: 2}"),
            "mapping holds the same key twice at line 1 column " + std::to_string(many.size() + 1));
}

TEST(YamlTree, NestingLimit) {
  auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_EQ(refusal(nested(128)), "accepted");
  EXPECT_EQ(refusal(nested(129)), "recursion limit exceeded at line 1 column 129");
  std::string block;
  for (int i = 0; i < 129; ++i) block += std::string(2 * i, ' ') + "k:\n";
  EXPECT_EQ(refusal(block), "recursion limit exceeded at line 129 column 257");

  // The read stops as soon as the limit is met, long before libyaml slows
  // down on deep nesting.
  const auto start = std::chrono::steady_clock::now();
  // The brackets are never closed, so a parser that read on to the end would report that instead.
  // Getting the limit at column 129 shows that the rest was not needed.
  EXPECT_EQ(refusal(std::string(200'000, '[')), "recursion limit exceeded at line 1 column 129");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(YamlTree, AliasesStandForTheAnchoredNode) {
  auto doc = must_parse("base: &b {size: 10, color: red}\nuse: *b\nlist: [&n 1, *n]\n");
  const y::Node& r = doc.root();
  EXPECT_EQ(&r.value(0), &r.value(1));
  EXPECT_EQ(r.value(1).value(0).unsigned_value(), 10u);
  EXPECT_EQ(r.value(1).mark(), (y::Mark{1, 7}));
  EXPECT_EQ(r.value(2).element(1).unsigned_value(), 1u);
  // Counts nodes as if aliases were written out: the root, its three keys, five for the mapping
  // under `base`, the same five again under `use`, and three for the list.
  EXPECT_EQ(doc.expanded_count(), 17u);
  // A later anchor of the same name replaces the earlier one.
  EXPECT_EQ(must_parse("a: &x 1\nb: &x 2\nc: *x\n").root().value(2).unsigned_value(), 2u);
  // Depth seen through an alias counts against the limit.
  std::string deep = "a: &d " + std::string(100, '[') + std::string(100, ']') + "\nb: " + std::string(28, '[') +
                     "*d" + std::string(28, ']') + "\n";
  EXPECT_EQ(refusal(deep), "recursion limit exceeded at line 2 column 32");
}

TEST(YamlTree, AliasExpansionBudget) {
  // Within the budget: a 1000-node anchor used 900 times.
  std::string fine = "a: &a [";
  // With the last element added below, the anchored sequence has 1,000 scalars, or 1,001 nodes
  // with itself. The 901 aliases built next bring the expanded count past 900,000.
  for (int i = 0; i < 999; ++i) fine += "1,";
  fine += "1]\nb: [";
  for (int i = 0; i < 900; ++i) fine += "*a,";
  fine += "*a]\n";
  auto doc = y::parse(fine);
  ASSERT_TRUE(doc) << doc.error().text();
  EXPECT_GT(doc->expanded_count(), 900'000u);

  // "Billion laughs": nine levels of nine aliases fail at once.
  std::string laughs = "l0: &l0 [lol, lol, lol, lol, lol, lol, lol, lol, lol]\n";
  // Each level holds nine aliases to the one before, so sizes grow as 10, 91, 820 and so on, to
  // nearly four billion nodes at the last level from a few hundred characters of text.
  for (int i = 1; i <= 9; ++i) {
    laughs += "l" + std::to_string(i) + ": &l" + std::to_string(i) + " [";
    for (int k = 0; k < 9; ++k) laughs += (k ? ", *l" : "*l") + std::to_string(i - 1);
    laughs += "]\n";
  }
  const auto start = std::chrono::steady_clock::now();
  auto refused = y::parse(laughs);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(), "alias expansion limit exceeded");
  EXPECT_TRUE(refused.error().mark().known());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(YamlTree, SameValueComparesResolvedContent) {
  // Pairs up equal and unequal neighbours. Number spelling is ignored, kind and tag count, and
  // collections compare by content. Two NaN values are the same here, although `==` on
  // floating-point numbers would say otherwise.
  auto doc = must_parse("[1, 0x1, '1', [a, {b: 1}], [a, {b: 1}], !t x, x, .nan, .NaN]");
  const y::Node& r = doc.root();
  EXPECT_TRUE(y::same_value(r.element(0), r.element(1)));
  EXPECT_FALSE(y::same_value(r.element(0), r.element(2)));
  EXPECT_TRUE(y::same_value(r.element(3), r.element(4)));
  EXPECT_FALSE(y::same_value(r.element(5), r.element(6)));
  EXPECT_TRUE(y::same_value(r.element(7), r.element(8)));
}

TEST(YamlTree, DerivedNodesShareTheOriginal) {
  auto doc = must_parse("{a: 1, type: x, b: 2}");
  // Leaves out the first, middle and last entry in turn, so an error at either end of the mapping
  // shows up.
  for (std::size_t skip = 0; skip < 3; ++skip) {
    y::MappingWithout m(doc.root(), skip);
    ASSERT_EQ(m.node().size(), 2u);
    EXPECT_EQ(m.node().find(doc.root().key(skip).text()), nullptr);
  }
  auto seq = must_parse("[t, 1, 2]");
  y::SequenceTail tail(seq.root(), 1);
  ASSERT_EQ(tail.node().size(), 2u);
  // Equal addresses prove that the tail refers to the elements of the original sequence, shifted
  // by one, and did not copy them.
  EXPECT_EQ(&tail.node().element(0), &seq.root().element(1));
}
