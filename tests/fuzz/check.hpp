// What every fuzz target holds its entry to, beyond not crashing. A broken
// invariant prints what broke and aborts, which libFuzzer (and the seed
// replay) reports as a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/json.hpp"
#include "platform/json/parse.hpp"
#include "platform/utf8/utf8.hpp"

namespace vornask::fuzz {

// A string view need not end in a zero byte, so its length is passed to the print call explicitly.
[[noreturn]] inline void broken(std::string_view what) {
  std::fprintf(stderr, "fuzz invariant broken: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

inline void require(bool holds, std::string_view what) {
  if (!holds) broken(what);
}

// Views the input without copying, so the result is valid only as long as the bytes are.
inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Gives `run` the same input twice and requires the same answer, as text.
template <class Input, class Run>
void same_answer_twice(const Input& input, Run run) {
  const std::string first = run(input);
  require(run(input) == first, "the same bytes give the same answers");
}

// A display text: valid UTF-8 on one line.
inline void require_line(std::string_view text, std::string_view what) {
  require(platform::utf8::is_valid(text), what);
  require(text.find('\n') == std::string_view::npos && text.find('\r') == std::string_view::npos, what);
}

// Reads a JSON text with the project's own reader into a value tree.
class TreeBuilder final : public platform::json::Events {
 public:
  // Filled when the outermost value is complete; until then, or after a failed read, it says
  // nothing about the text.
  platform::json::Value root;

  Outcome null_value() override { return put(nullptr); }
  Outcome boolean(bool v) override { return put(v); }
  Outcome integer(std::int64_t v) override { return put(v); }
  Outcome unsigned_integer(std::uint64_t v) override { return put(v); }
  Outcome number(double v) override { return put(v); }
  Outcome string(std::string&& v) override { return put(std::move(v)); }
  Outcome begin_object() override { return open(platform::json::Object{}); }
  // Kept until the member's value arrives in a later event. An empty outcome tells the reader to
  // go on.
  Outcome key(std::string&& name) override {
    key_ = std::move(name);
    return std::nullopt;
  }
  Outcome end_object() override { return close(); }
  Outcome begin_array() override { return open(platform::json::Array{}); }
  Outcome end_array() override { return close(); }

 private:
  struct Open {
    platform::json::Value value;
    std::string key;  // the member this container becomes in its parent
  };
  // The containers still being filled, outermost first; the last one receives the next value.
  std::vector<Open> stack_;
  std::string key_;

  // Places a finished value: as the root when no container is open, at the end of an open array,
  // or under the pending key in an open object.
  Outcome put(platform::json::Value v) {
    if (stack_.empty()) {
      root = std::move(v);
      return std::nullopt;
    }
    auto& top = stack_.back().value.v;
    if (auto* array = std::get_if<platform::json::Array>(&top)) {
      array->push_back(std::move(v));
    } else {
      auto& object = std::get<platform::json::Object>(top);
      // Emplace leaves the first member in place and reports false when the name is taken, so
      // {"a":1,"a":2} ends in an error and does not silently lose a value.
      if (!object.emplace(std::move(key_), std::move(v)).second) return error_here("duplicate key");
    }
    return std::nullopt;
  }
  Outcome open(platform::json::Value v) {
    // The pending key is set aside with the container because members inside it will overwrite
    // key_. For {"a":{"b":1}}, "a" waits here while "b" is read.
    stack_.push_back({std::move(v), std::move(key_)});
    return std::nullopt;
  }
  Outcome close() {
    Open done = std::move(stack_.back());
    stack_.pop_back();
    // The container's own key has to be back before it is placed, or the finished inner object
    // would go under the wrong name. The pop above comes first so that the parent, not the
    // container itself, is on top.
    key_ = std::move(done.key);
    return put(std::move(done.value));
  }
};

// An empty result means the text was refused; a JSON null comes back as a value.
inline std::optional<platform::json::Value> read_json(std::string_view text) {
  TreeBuilder tree;
  if (!platform::json::read(text, tree)) return std::nullopt;
  return std::move(tree.root);
}

// A text the engine hands back as JSON: valid UTF-8 that our reader takes.
inline platform::json::Value require_json(std::string_view text, std::string_view what) {
  require(platform::utf8::is_valid(text), what);
  auto value = read_json(text);
  require(value.has_value(), what);
  return std::move(*value);
}

inline bool one_of(std::string_view word, std::span<const std::string_view> words) {
  for (std::string_view w : words) {
    if (w == word) return true;
  }
  return false;
}

inline std::size_t scalar_count(std::string_view utf8) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter such as é
  // adds one. The count is right only for valid UTF-8.
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// Everything one call through the C interface hands back.
struct CallResult {
  // This default and the 2 for success lie outside what check_call accepts, so a result that was
  // never filled in cannot pass.
  std::int32_t status = -1;
  bool handle = false;
  std::string pdf, json, diagnostics, error;
  std::vector<std::string> pages;
  std::uint32_t success = 2;

  // Compares every member, page images included; check_call_twice relies on it.
  friend bool operator==(const CallResult&, const CallResult&) = default;
};

// The error record's kind and step words, and the kind each boundary status
// carries.
inline constexpr std::string_view kinds[] = {
    "null_argument", "invalid_utf8", "invalid_request", "too_large",  "out_of_range",
    "panic",         "document",     "parse",           "locale_pack", "font_pack",
    "font",          "pdf",          "raster",          "passphrase_required", "key",
    "signing",       "certificate",  "anchors",         "signature",  "coverage",
    "certificate_validity", "trust_chain"};
inline constexpr std::string_view steps[] = {"call", "request", "panic", "validate",
                                                                  "render", "preview", "sign", "verify"};
// Indexed by status, so the order matters. Entry 0 is a placeholder, since status 0 does not
// settle the kind.
inline constexpr std::string_view status_kinds[] = {"", "null_argument", "invalid_utf8", "invalid_request",
                                                    "too_large", "out_of_range", "panic"};

// Runs from the general to the particular. The range check on the status must come before it is
// used as an index near the end. Status 0 alone does not mean success: the call may still carry an
// error record, and then the success flag must be 0.
inline void check_call(const CallResult& r) {
  require(r.handle, "a handle on every path");
  require(r.status >= 0 && r.status <= 5, "status 0 to 5 (6 is a caught fault)");
  require(r.success == 0 || r.success == 1, "success is 0 or 1");
  require((r.success == 1) == r.error.empty(), "success exactly when the error record is empty");
  require(r.status == 0 || r.success == 0, "a boundary failure is no success");
  for (const std::string* text : {&r.json, &r.diagnostics}) {
    if (!text->empty()) (void)require_json(*text, "a JSON part");
  }
  if (r.error.empty()) return;

  const auto record = require_json(r.error, "the error record");
  // Writing the parsed record again and comparing bytes catches stray spaces and misplaced keys,
  // which parsing alone would let through.
  require(platform::json::write(record) == r.error, "the error record is compact, keys in order");
  const auto* object = std::get_if<platform::json::Object>(&record.v);
  require(object != nullptr && object->size() == 3, "the error record has three members");
  // The returned view points into the parsed record, which lives until the function ends. Three
  // members in total and three names found leave no room for an extra one.
  auto member = [&](std::string_view name) -> std::string_view {
    auto it = object->find(name);
    require(it != object->end(), "the error record's members are kind, message and step");
    const auto* text = std::get_if<std::string>(&it->second.v);
    require(text != nullptr, "the error record's members are texts");
    return *text;
  };
  const std::string_view kind = member("kind");
  require(kind != "panic", "no caught fault");
  require(one_of(kind, kinds), "a known kind");
  require(one_of(member("step"), steps), "a known step");
  require(scalar_count(member("message")) <= 400, "a message of at most 400 characters");
  if (r.status != 0) require(kind == status_kinds[r.status], "the kind of the status");
  require(r.diagnostics.empty() || kind == "document", "diagnostics on a failure only for a refused document");
}

// Runs `call` twice and holds both answers to the invariants and to each
// other.
template <class Call>
CallResult check_call_twice(Call call) {
  // Only the first answer goes through the invariants; the second must equal it, so it meets them
  // too.
  const CallResult first = call();
  check_call(first);
  require(call() == first, "the same bytes give the same answer");
  return first;
}

}  // namespace vornask::fuzz
