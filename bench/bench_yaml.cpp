// Reading 1 MiB of YAML into the generic tree, and reading records from it
// on the stream. The tree read should stay well under 50 ms.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/yaml/yaml.hpp"

namespace y = vornask::platform::yaml;

namespace {

// A template-like text: a body of items with styles, boxes and texts.
std::string template_text(std::size_t bytes) {
  // The size is checked only between whole items, so the text ends on a complete item and may pass
  // the limit by up to one item's length.
  std::string out = "version: 1\nname: bench\nsections:\n  body:\n    type: flow\n    items:\n";
  for (std::size_t i = 0; out.size() < bytes; ++i) {
    out += "      - type: text\n        id: item" + std::to_string(i) + "\n";
    out += "        text: \"Line {name} number " + std::to_string(i) + " with some words\"\n";
    out += "        box: {x: 10mm, y: " + std::to_string(i % 700) + ", w: 50%, h: 12.5}\n";
    out += "        style: {fontSize: 10, textAlign: center, color: '#333333'}\n";
    out += "        styleNames: [body, emphasis]\n";
  }
  return out;
}

// One long flow list on a single line: "[0.5, 7.5, 14.5, ..." with the whole part wrapping below
// 100000, so i = 14286 gives 2.5. Every number is followed by a comma, and the closing "0]"
// supplies the last element.
std::string flow_numbers(std::size_t bytes) {
  std::string out = "[";
  for (std::size_t i = 0; out.size() < bytes; ++i) out += std::to_string(i * 7 % 100000) + ".5, ";
  out += "0]";
  return out;
}

void read_tree(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    auto doc = y::parse(text);
    if (!doc) state.SkipWithError(doc.error().text().c_str());
    benchmark::DoNotOptimize(doc);
  }
  // Uses the real length of the text, which can be a little over 1 MiB.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_TreeTemplate1MiB(benchmark::State& state) { read_tree(state, template_text(1 << 20)); }
void BM_TreeFlowNumbers1MiB(benchmark::State& state) { read_tree(state, flow_numbers(1 << 20)); }

// x and w are strings because the generated items write them with units, as 10mm and 50%, while y
// and h are plain numbers.
struct Box {
  std::string x, w;
  double y = 0, h = 0;
};
struct Item {
  std::optional<std::string> id, text;
  Box box;
  std::vector<std::string> style_names;
};
// This record does not ignore unknown keys. The four keys are exactly those template_text writes
// in a box, so a key added there needs a field here as well.
constexpr auto box = y::record<Box>("Box", y::required("x", &Box::x, y::text), y::required("y", &Box::y, y::f64),
                                    y::required("w", &Box::w, y::text), y::required("h", &Box::h, y::f64));
// The generated items also carry type and style, which have no field here; ignoring_unknown_keys
// lets the read pass over them. The descriptors are constants built from one another, so each must
// follow the ones it uses: box, item, body, sections, root.
constexpr auto item = y::record<Item>(
    "Item", y::optional("id", &Item::id, y::text), y::optional("text", &Item::text, y::text),
    y::required("box", &Item::box, box), y::defaulted("styleNames", &Item::style_names, y::list(y::text)))
                          .ignoring_unknown_keys();

struct Body {
  std::vector<Item> items;
};
struct Sections {
  Body body;
};
struct Root {
  Sections sections;
};
constexpr auto body = y::record<Body>("Body", y::defaulted("items", &Body::items, y::list(item))).ignoring_unknown_keys();
// The generated sections hold body alone, so this record needs no allowance for other keys, unlike
// root, which passes over version and name.
constexpr auto sections = y::record<Sections>("Sections", y::required("body", &Sections::body, body));
constexpr auto root = y::record<Root>("Root", y::required("sections", &Root::sections, sections)).ignoring_unknown_keys();

// Stream reading of the items' records from a parsed tree.
void BM_StreamRecords1MiB(benchmark::State& state) {
  const std::string text = template_text(1 << 20);
  // Parsed once before the loop, so the time covers only the walk from the finished tree into
  // records.
  auto doc = y::parse(text);
  for (auto _ : state) {
    auto r = y::read_stream(*doc, root);
    if (!r) state.SkipWithError(r.error().text().c_str());
    benchmark::DoNotOptimize(r);
  }
}

}  // namespace

BENCHMARK(BM_TreeTemplate1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeFlowNumbers1MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamRecords1MiB)->Unit(benchmark::kMillisecond);
