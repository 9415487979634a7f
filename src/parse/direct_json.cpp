#include "parse/direct_json.hpp"

#include <cstdint>
#include <string>

#include "platform/json/parse.hpp"
#include "platform/utf8/utf8.hpp"
#include "platform/yaml/node.hpp"

namespace vornask::parse {

namespace {

using platform::json::Array;
using platform::json::Object;

// Well below the YAML reader's nesting limit, which then reports.
constexpr std::size_t direct_depth_limit = 100;
// The YAML reader takes a key only when its colon is on the same line and
// within 1024 characters of the key's start; bytes never undercount them.
constexpr std::size_t key_reach = 1000;

class DirectReader {
 public:
  explicit DirectReader(std::string_view text) : s_(text) {}

  std::optional<Value> document() {
    skip_blanks();
    if (at_end() || (s_[i_] != '{' && s_[i_] != '[')) return std::nullopt;
    auto root = value(0);
    if (!root) return std::nullopt;
    skip_blanks();
    if (!at_end()) return std::nullopt;
    return root;
  }

 private:
  bool at_end() const { return i_ >= s_.size(); }

  // Tabs are left out: between some tokens the YAML reader refuses them.
  void skip_blanks() {
    while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
  }

  void skip_spaces() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
  }

  std::optional<Value> value(std::size_t depth) {
    if (at_end()) return std::nullopt;
    switch (s_[i_]) {
      case '{': return object(depth + 1);
      case '[': return array(depth + 1);
      case '"': {
        auto text = string();
        if (!text) return std::nullopt;
        return Value(std::move(*text));
      }
      default: return scalar();
    }
  }

  std::optional<Value> object(std::size_t depth) {
    if (depth > direct_depth_limit) return std::nullopt;
    ++i_;
    Object out;
    skip_blanks();
    if (!at_end() && s_[i_] == '}') {
      ++i_;
      return Value(std::move(out));
    }
    while (true) {
      if (at_end() || s_[i_] != '"') return std::nullopt;
      const std::size_t key_start = i_;
      auto key = string();
      if (!key) return std::nullopt;
      skip_spaces();
      if (at_end() || s_[i_] != ':' || i_ - key_start > key_reach) return std::nullopt;
      ++i_;
      skip_blanks();
      auto v = value(depth);
      if (!v) return std::nullopt;
      // A repeated key is the YAML reader's to refuse.
      if (!out.emplace(std::move(*key), std::move(*v)).second) return std::nullopt;
      skip_blanks();
      if (at_end()) return std::nullopt;
      if (s_[i_] == '}') {
        ++i_;
        return Value(std::move(out));
      }
      if (s_[i_] != ',') return std::nullopt;
      ++i_;
      skip_blanks();
    }
  }

  std::optional<Value> array(std::size_t depth) {
    if (depth > direct_depth_limit) return std::nullopt;
    ++i_;
    Array out;
    skip_blanks();
    if (!at_end() && s_[i_] == ']') {
      ++i_;
      return Value(std::move(out));
    }
    while (true) {
      auto v = value(depth);
      if (!v) return std::nullopt;
      out.push_back(std::move(*v));
      skip_blanks();
      if (at_end()) return std::nullopt;
      if (s_[i_] == ']') {
        ++i_;
        return Value(std::move(out));
      }
      if (s_[i_] != ',') return std::nullopt;
      ++i_;
      skip_blanks();
    }
  }

  // true, false, null and numbers in the strict JSON grammar, resolved as
  // the YAML reader resolves the same plain text.
  std::optional<Value> scalar() {
    const std::size_t start = i_;
    for (std::string_view word : {"true", "false", "null"}) {
      if (s_.substr(i_, word.size()) == word) {
        i_ += word.size();
        return resolved(s_.substr(start, word.size()));
      }
    }
    if (s_[i_] == '-') ++i_;
    if (at_end()) return std::nullopt;
    if (s_[i_] == '0') {
      ++i_;
    } else if (!digits()) {
      return std::nullopt;
    }
    if (!at_end() && s_[i_] == '.') {
      ++i_;
      if (!digits()) return std::nullopt;
    }
    if (!at_end() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (!at_end() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (!digits()) return std::nullopt;
    }
    return resolved(s_.substr(start, i_ - start));
  }

  bool digits() {
    const std::size_t start = i_;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
    return i_ > start;
  }

  static std::optional<Value> resolved(std::string_view text) {
    const auto r = platform::yaml::resolve_plain(text);
    switch (r.kind) {
      case platform::yaml::Kind::Null: return Value(nullptr);
      case platform::yaml::Kind::Bool: return Value(r.b);
      case platform::yaml::Kind::UInt: return Value(r.u);
      case platform::yaml::Kind::NegInt: return Value(r.i);
      case platform::yaml::Kind::Float: return Value(r.f);
      case platform::yaml::Kind::String: return Value(text);
      default: return std::nullopt;
    }
  }

  std::optional<std::string> string() {
    ++i_;
    std::string out;
    while (true) {
      const std::size_t run = i_;
      i_ = platform::json::plain_ascii_end(s_, i_);
      out.append(s_.data() + run, i_ - run);
      if (at_end()) return std::nullopt;
      const auto c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') {
        ++i_;
        return out;
      }
      if (c == '\\') {
        if (!escape(out)) return std::nullopt;
      } else if (c >= 0x80) {
        if (!wide(out)) return std::nullopt;
      } else {
        return std::nullopt;  // control characters and DEL
      }
    }
  }

  // Characters the YAML reader keeps as they are: not C1 controls (it
  // refuses them, and folds NEL), not the line and paragraph separators
  // (line breaks to it), not U+FFFE and U+FFFF.
  bool wide(std::string& out) {
    const auto d = platform::utf8::decode_at(s_, i_);
    if (!d.valid) return false;
    if (d.cp < 0xA0 || d.cp == 0x2028 || d.cp == 0x2029 || d.cp == 0xFFFE || d.cp == 0xFFFF) return false;
    out.append(s_.data() + i_, d.len);
    i_ += d.len;
    return true;
  }

  bool escape(std::string& out) {
    if (i_ + 1 >= s_.size()) return false;
    const char e = s_[i_ + 1];
    i_ += 2;
    switch (e) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return false;  // "\/" among them: not every YAML reader knows it
    }
    const auto unit = platform::json::escape_unit(s_.substr(i_));
    if (!unit) return false;
    const char32_t cp = *unit;
    i_ += 4;
    // Surrogate escapes (pairs included) and NUL are left to the YAML reader.
    if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    platform::utf8::append(out, cp);
    return true;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

}  // namespace

std::optional<Value> read_direct_json(std::string_view text) { return DirectReader(text).document(); }

}  // namespace vornask::parse
