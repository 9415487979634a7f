// Helpers for reading template snippets in tests: whole templates by stream
// reading, single items in each of the three ways an item is read.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "model/item.hpp"
#include "model/template.hpp"
#include "platform/yaml/node.hpp"
#include "platform/yaml/read.hpp"
#include "model/readers.hpp"

namespace vornask::model::testing {

namespace yaml = platform::yaml;

// A failure as tests compare it: the reader's message and the tracked path.
struct Failure {
  std::string message;
  std::string path;
  friend bool operator==(const Failure&, const Failure&) = default;
};

inline void PrintTo(const Failure& f, std::ostream* os) { *os << "{\"" << f.message << "\" at " << f.path << "}"; }

inline Failure failure_of(const yaml::Error& e) { return {e.message(), e.tracked_path()}; }

// The template read from `text`; fails the test when it does not read.
inline Template read_ok(std::string_view text) {
  auto r = yaml::from_text(text, read_template);
  if (!r) {
    ADD_FAILURE() << "unexpected failure: " << r.error().text() << "\n" << text;
    return Template{};
  }
  return std::move(*r);
}

// The failure of reading `text`; fails the test when it reads.
inline Failure read_fails(std::string_view text) {
  auto r = yaml::from_text(text, read_template);
  if (r) {
    ADD_FAILURE() << "read unexpectedly:\n" << text;
    return {};
  }
  return failure_of(r.error());
}

// A template whose flow body holds the one item written in flow style.
inline std::string in_body(std::string_view item) {
  return "sections:\n  body:\n    type: flow\n    items:\n      - " + std::string(item) + "\n";
}
// A template whose header band holds the one item written in flow style.
inline std::string in_header(std::string_view item) {
  return "sections:\n  header:\n    items:\n      - " + std::string(item) + "\n  body: {type: flow}\n";
}

// The body's first item.
inline Item body_item(std::string_view item) {
  Template t = read_ok(in_body(item));
  if (t.sections.body.items().empty()) {
    ADD_FAILURE() << "no item read from " << item;
    return Item{};
  }
  return t.sections.body.items().front();
}

// The record of the body's first item, which must be of kind T.
template <class T>
T body_record(std::string_view item) {
  Item read = body_item(item);
  if (const T* r = read.get_if<T>()) return *r;
  ADD_FAILURE() << item << " read as a " << read.kind_name();
  return T{};
}

// One item read from a node of the generic tree, as parsing's locator does.
inline yaml::Result<Item> read_tree_item(std::string_view item) {
  auto doc = yaml::parse(item);
  if (!doc) return yaml::fail(std::move(doc.error()));
  return yaml::read_tree(doc->root(), read_item);
}

}  // namespace vornask::model::testing
