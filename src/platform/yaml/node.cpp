/*
 * Parses one YAML document into a tree of nodes and provides lookups, comparison and reduced views
 * on it. Events from libyaml drive a builder: a scalar is copied, resolved to a kind and added; a
 * collection start pushes an open entry, its children gather on a shared pending list, and its end
 * moves them into an array and adds the node to its parent. An alias adds the same node again, so
 * limits on depth and expanded size bound what sharing can unfold to. Nodes, child arrays and text
 * live in arenas owned by the document, and node pointers last as long as it does.
 */
#include "platform/yaml/node.hpp"

#include <yaml.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <type_traits>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vornask::platform::yaml {

namespace {

constexpr std::string_view yaml_namespace = "tag:yaml.org,2002:";
constexpr std::string_view tag_null = "tag:yaml.org,2002:null";
constexpr std::string_view tag_bool = "tag:yaml.org,2002:bool";
constexpr std::string_view tag_int = "tag:yaml.org,2002:int";
constexpr std::string_view tag_float = "tag:yaml.org,2002:float";

// Empty text is included because libyaml reports a missing value, as after "a:", as an empty plain
// scalar.
bool is_null_word(std::string_view s) { return s.empty() || s == "~" || s == "null" || s == "Null" || s == "NULL"; }

std::optional<bool> bool_word(std::string_view s) {
  if (s == "true" || s == "True" || s == "TRUE") return true;
  if (s == "false" || s == "False" || s == "FALSE") return false;
  return std::nullopt;
}

bool all_digits(std::string_view s, int base) {
  if (s.empty()) return false;
  for (char c : s) {
    bool ok = base == 16 ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                         : (c >= '0' && c < static_cast<char>('0' + base));
    if (!ok) return false;
  }
  return true;
}

// Whole numbers: decimal with an optional sign, 0x hex, 0o octal. Leading
// zeros (0123) make text, as do numbers that do not fit 64 bits (those are
// retried as floats by the caller).
bool resolve_int(std::string_view s, Resolved& out) {
  // The prefix is cut off because from_chars does not accept one: 0x1F gives 31 and 0o17 gives 15.
  // A sign in front is not handled here, so -0x1F fails the decimal digit test further down.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'o')) {
    const int base = s[1] == 'x' ? 16 : 8;
    std::string_view digits = s.substr(2);
    if (!all_digits(digits, base)) return false;
    std::uint64_t v = 0;
    auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v, base);
    if (ec != std::errc() || p != digits.data() + digits.size()) return false;
    out.kind = Kind::UInt;
    out.u = v;
    return true;
  }
  bool negative = false;
  std::string_view digits = s;
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
    negative = digits[0] == '-';
    digits.remove_prefix(1);
  }
  if (!all_digits(digits, 10)) return false;
  if (digits.size() > 1 && digits[0] == '0') return false;
  std::uint64_t v = 0;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec != std::errc()) return false;
  // -0 becomes the unsigned 0, so NegInt holds only values below zero and equal whole numbers
  // share one kind.
  if (!negative || v == 0) {
    out.kind = Kind::UInt;
    out.u = v;
    return true;
  }
  // The smallest int64 has the magnitude 9223372036854775808, one more than the largest positive
  // value. Negating that as int64 would overflow, so it is mapped directly; -9223372036854775809
  // is refused here.
  constexpr std::uint64_t min_magnitude = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1;
  if (v > min_magnitude) return false;
  out.kind = Kind::NegInt;
  out.i = v == min_magnitude ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(v);
  return true;
}

// Whether a decimal text too large or too small for a double is too large.
bool overflows(std::string_view s) {
  // exp10 locates the first nonzero digit: 1 for 5, 3 for 123, -1 for 0.05. The written exponent
  // is added to it. A value outside the range of double is so far from 1 that the sign alone
  // decides: 1e400 gives 401, 1e-400 gives -399.
  long long exp10 = 0;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  bool seen_nonzero = false;
  bool after_point = false;
  for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
    if (s[i] == '.') {
      after_point = true;
    } else if (!seen_nonzero) {
      if (s[i] != '0') {
        seen_nonzero = true;
        if (!after_point) exp10 = 1;
      } else if (after_point) {
        --exp10;
      }
    } else if (!after_point) {
      ++exp10;
    }
  }
  if (i < s.size()) {
    long long e = 0;
    std::size_t j = i + 1;
    bool neg = false;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) neg = s[j++] == '-';
    // The cap keeps a very long exponent from overflowing the accumulator.
    for (; j < s.size(); ++j) e = std::min<long long>(e * 10 + (s[j] - '0'), 1'000'000'000);
    exp10 += neg ? -e : e;
  }
  return exp10 > 0;
}

// The decimal float grammar and the .inf/.nan words.
bool resolve_float(std::string_view s, Resolved& out) {
  std::string_view body = s;
  bool negative = false;
  if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
    negative = body[0] == '-';
    body.remove_prefix(1);
  }
  if (body == ".inf" || body == ".Inf" || body == ".INF") {
    out.kind = Kind::Float;
    out.f = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  if (s == ".nan" || s == ".NaN" || s == ".NAN") {
    out.kind = Kind::Float;
    out.f = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  // The grammar is checked by hand because from_chars also takes words such as inf and nan and
  // stops at the first character it cannot use. "1.", ".5" and "1e3" pass; a lone point and "1e"
  // do not.
  std::size_t i = 0;
  std::size_t int_digits = 0;
  std::size_t frac_digits = 0;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++int_digits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++frac_digits;
  }
  if (int_digits + frac_digits == 0) return false;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++exp_digits;
    if (exp_digits == 0) return false;
  }
  if (i != body.size()) return false;
  // Leading zeros before digits only (0123) are text, not a number.
  if (int_digits > 1 && frac_digits == 0 && body.size() == int_digits && body[0] == '0') return false;
  double v = 0;
  auto [p, ec] = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
  if (ec == std::errc::result_out_of_range) {
    // Underflow is accepted as zero, so 1e-400 reads as 0, while 1e400 is refused rather than
    // turned into infinity.
    if (overflows(body)) return false;
    v = 0;
  } else if (ec != std::errc() || p != body.data() + body.size() || !std::isfinite(v)) {
    return false;
  }
  out.kind = Kind::Float;
  // The sign was taken off because from_chars rejects a leading plus. Putting it back here also
  // keeps the sign of -0.0.
  out.f = negative ? -v : v;
  return true;
}


// A bump allocator of fixed blocks; nothing moves once allocated. Blocks
// are raw storage: each element is constructed when handed out, so a block
// of nodes is written once, by the builder, not first filled with defaults.
// Only trivially destructible types, so a block is freed whole.
template <class T, std::size_t Block>
class Arena {
  static_assert(std::is_trivially_destructible_v<T>);

 public:
  T* allocate(std::size_t n) {
    if (n <= left_) {
      T* p = next_;
      next_ += n;
      left_ -= n;
      return construct(reinterpret_cast<std::byte*>(p), n);
    }
    return allocate_slow(n);
  }

 private:
  struct Free {
    void operator()(std::byte* p) const { ::operator delete(p, std::align_val_t(alignof(T))); }
  };
  using Storage = std::unique_ptr<std::byte, Free>;
  static Storage raw(std::size_t n) {
    return Storage(static_cast<std::byte*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T)))));
  }
  // Types with a trivial default constructor, here char and pointers, are left unset, so the
  // caller must write each element before reading it.
  static T* construct(std::byte* at, std::size_t n) {
    T* first = reinterpret_cast<T*>(at);
    if constexpr (!std::is_trivially_default_constructible_v<T>) {
      for (std::size_t i = 0; i < n; ++i) ::new (static_cast<void*>(first + i)) T();
    }
    return first;
  }

  T* allocate_slow(std::size_t n) {
    // A request above a quarter of a block gets storage of its own and leaves the current tail in
    // use. Only smaller ones start a new block, and the tail given up is shorter than the request:
    // with blocks of 1024 nodes, fewer than 256 are wasted.
    if (n > Block / 4) {
      big_.push_back(raw(n));
      return construct(big_.back().get(), n);
    }
    blocks_.push_back(raw(Block));
    next_ = reinterpret_cast<T*>(blocks_.back().get()) + n;
    left_ = Block - n;
    return construct(blocks_.back().get(), n);
  }

  std::vector<Storage> blocks_;
  std::vector<Storage> big_;
  T* next_ = nullptr;     // the free tail of the last block
  std::size_t left_ = 0;  // elements left there
};

}  // namespace

Resolved resolve_plain(std::string_view s) {
  Resolved r;
  // The first character picks which words or numbers are worth trying, so most ordinary text skips
  // the comparisons. Empty text stands in as ~ to reach the null test. A word that matches
  // nothing, such as "north", keeps the kind Resolved starts with.
  const char c = s.empty() ? '~' : s[0];
  if (c == '~' || c == 'n' || c == 'N' || c == 't' || c == 'T' || c == 'f' || c == 'F') {
    if (is_null_word(s)) {
      r.kind = Kind::Null;
    } else if (auto b = bool_word(s)) {
      r.kind = Kind::Bool;
      r.b = *b;
    }
  } else if ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.') {
    // Whole numbers go first, since the float grammar would take 5 as well. Neither function
    // writes to r when it fails. 18446744073709551616 does not fit 64 bits and so becomes a Float.
    if (!resolve_int(s, r) && !resolve_float(s, r)) r.kind = Kind::String;
  }
  return r;
}

// Held through a pointer, so moving a Document leaves the arenas and empty_root where they are and
// root stays valid. Until a node is added with no collection open, root is empty_root, which is
// what a text without a document gives.
struct Document::Storage {
  Arena<Node, 1024> nodes;
  Arena<const Node*, 4096> children;
  Arena<char, 65536> chars;
  Node empty_root;
  const Node* root = &empty_root;
  // written counts each built node once; expanded counts the tree with aliases followed. For [&a
  // [1, 2], *a] four nodes are written, while the expanded count is 1 + 3 + 3 = 7.
  std::size_t written = 0;
  std::uint64_t expanded = 0;
};

Document::Document(std::unique_ptr<Storage> storage) : storage_(std::move(storage)) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;
const Node& Document::root() const { return *storage_->root; }
std::size_t Document::node_count() const { return storage_->written; }
std::uint64_t Document::expanded_count() const { return storage_->expanded; }

double Node::number() const {
  switch (kind_) {
    case Kind::UInt: return static_cast<double>(value_.u);
    case Kind::NegInt: return static_cast<double>(value_.i);
    case Kind::Float: return value_.f;
    default: return 0;
  }
}

// Scans the keys in document order, the children being stored as key, value, key, value. Only
// String keys match: a key written as a plain 5 is a number and is not found under "5".
const Node* Node::find(std::string_view key) const {
  if (kind_ != Kind::Mapping) return nullptr;
  for (std::size_t i = 0; i < size_; ++i) {
    const Node& k = *value_.children[2 * i];
    if (k.kind_ == Kind::String && k.text() == key) return value_.children[2 * i + 1];
  }
  return nullptr;
}

// Deep comparison, used to find repeated keys. Kinds must agree, so 1 and 1.0 differ, while NaN
// equals NaN here. Mappings are compared entry by entry in stored order, so {a: 1, b: 2} and {b:
// 2, a: 1} are different values.
bool same_value(const Node& a, const Node& b) {
  if (&a == &b) return true;
  if (a.kind() != b.kind() || a.tagged() != b.tagged() || (a.tagged() && a.tag() != b.tag())) return false;
  switch (a.kind()) {
    case Kind::Null: return true;
    case Kind::Bool: return a.boolean() == b.boolean();
    case Kind::UInt: return a.unsigned_value() == b.unsigned_value();
    case Kind::NegInt: return a.negative_value() == b.negative_value();
    case Kind::Float:
      return a.float_value() == b.float_value() || (std::isnan(a.float_value()) && std::isnan(b.float_value()));
    case Kind::String: return a.text() == b.text();
    case Kind::Sequence:
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i)
        if (!same_value(a.element(i), b.element(i))) return false;
      return true;
    case Kind::Mapping:
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i)
        if (!same_value(a.key(i), b.key(i)) || !same_value(a.value(i), b.value(i))) return false;
      return true;
  }
  return false;
}

namespace {

// Hashes the whole key, so that keys of one shape spread over the buckets;
// the work is bounded by the nodes the keys expand to, which the alias
// budget caps.
std::size_t hash_value(const Node& n) {
  // Only the tags that same_value compares: !!str a and a are one key.
  std::size_t h = static_cast<std::size_t>(n.kind()) * 0x9e3779b97f4a7c15ULL ^
                  std::hash<std::string_view>{}(n.tagged() ? n.tag() : std::string_view{});
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  switch (n.kind()) {
    case Kind::Bool: mix(n.boolean()); break;
    case Kind::UInt: mix(std::hash<std::uint64_t>{}(n.unsigned_value())); break;
    case Kind::NegInt: mix(std::hash<std::int64_t>{}(n.negative_value())); break;
    // NaNs hash alike because same_value takes them as equal. The two functions must agree: equal
    // keys with different hashes would let a repeated key into the set.
    case Kind::Float: mix(std::isnan(n.float_value()) ? 0 : std::hash<double>{}(n.float_value())); break;
    case Kind::String: mix(std::hash<std::string_view>{}(n.text())); break;
    case Kind::Sequence:
      for (std::size_t i = 0; i < n.size(); ++i) mix(hash_value(n.element(i)));
      break;
    case Kind::Mapping:
      for (std::size_t i = 0; i < n.size(); ++i) {
        mix(hash_value(n.key(i)));
        mix(hash_value(n.value(i)));
      }
      break;
    case Kind::Null: break;
  }
  return h;
}

// The set holds pointers but hashes and compares the nodes behind them, so separately written
// equal keys collide as they should.
struct KeyHash {
  std::size_t operator()(const Node* n) const { return hash_value(*n); }
};
struct KeyEq {
  bool operator()(const Node* a, const Node* b) const { return same_value(*a, *b); }
};

// Mappings with more keys than this check repeated keys through a hash set.
constexpr std::size_t linear_key_check = 16;

}  // namespace

// Builds the document in one pass; run is meant to be called once, as it moves the storage into
// the result. stack_ holds the open collections from the root inwards. pending_ and pending_sizes_
// grow and shrink together and hold finished children: an open collection owns the range from its
// first up to the first of the next open one, or to the end.
class Builder {
 public:
  explicit Builder(std::string_view text) : text_(text), storage_(std::make_unique<Document::Storage>()) {}

  std::expected<Document, Error> run();

 private:
  // What the budget and the nesting limit need of a node: the nodes of its
  // expanded subtree and its expanded nesting height.
  struct Size {
    std::uint64_t weight = 1;
    std::size_t height = 0;
  };
  struct Open {
    Node* node;
    std::size_t first;  // index of its first child in pending_
    std::string anchor;
    std::unique_ptr<std::unordered_set<const Node*, KeyHash, KeyEq>> keys;
  };
  struct Anchored {
    const Node* node;  // null while the anchored collection is open
    Size size;
  };

  Error failure(std::string message, Mark mark, bool with_path);
  std::string current_path() const;
  std::string_view copy(const unsigned char* data, std::size_t size);
  Result<Node*> scalar(const yaml_event_t& event);
  Result<void> add(const Node* node, Size size, Mark mark);
  Result<void> open(const yaml_event_t& event, Kind kind, const yaml_char_t* anchor, const yaml_char_t* tag);
  Result<void> close();
  Result<void> alias(const yaml_event_t& event);
  void anchor(const yaml_char_t* name, const Node* node, Size size);
  void set_tag(Node* n, const yaml_char_t* tag) {
    if (!tag || !*tag) return;
    // The ending zero is copied too, because tag_ is set from the pointer alone; name leaves it
    // out again.
    const std::string_view text = copy(tag, std::strlen(reinterpret_cast<const char*>(tag)) + 1);
    n->tag_ = text.data();
    const std::string_view name = text.substr(0, text.size() - 1);
    // "!" alone is the non-specific tag; "tag:yaml.org,2002:" is the YAML
    // namespace, whose tags are resolved here.
    n->tagged_ = name[0] == '!' ? name.size() > 1 : !name.starts_with(yaml_namespace);
  }
  static Mark mark_of(const yaml_mark_t& m) {
    return {static_cast<std::uint32_t>(m.line + 1), static_cast<std::uint32_t>(m.column + 1)};
  }

  std::string_view text_;
  std::unique_ptr<Document::Storage> storage_;
  std::vector<Open> stack_;
  std::vector<const Node*> pending_;
  std::vector<Size> pending_sizes_;
  std::unordered_map<std::string, Anchored> anchors_;
  std::uint64_t alias_added_ = 0;
};

// Reads the path of the node under way from the unfinished collections. The number of finished
// children is the index of the current one. In {a: [x, y]} at y, the mapping holds only the key a,
// an odd count, and gives "a"; the sequence holds x and gives [1], together a[1]. An even count in
// a mapping means a key is due, and that level adds nothing.
std::string Builder::current_path() const {
  std::string out;
  for (std::size_t level = 0; level < stack_.size(); ++level) {
    const Open& o = stack_[level];
    const std::size_t end = level + 1 < stack_.size() ? stack_[level + 1].first : pending_.size();
    const std::size_t count = end - o.first;
    if (o.node->kind() == Kind::Sequence) {
      append_path_index(out, count);
    } else if (count % 2 == 1) {
      const Node* key = pending_[end - 1];
      append_path_key(out, key->is_scalar() ? key->text() : std::string_view("?"));
    }
  }
  return out;
}

Error Builder::failure(std::string message, Mark mark, bool with_path) {
  Error e(std::move(message));
  e.place(with_path ? current_path() : std::string(), mark);
  return e;
}

// The text has to be copied because libyaml's event is deleted after each step.
std::string_view Builder::copy(const unsigned char* data, std::size_t size) {
  if (size == 0) return {};
  char* p = storage_->chars.allocate(size);
  std::memcpy(p, data, size);
  return {p, size};
}

Result<Node*> Builder::scalar(const yaml_event_t& event) {
  const auto& s = event.data.scalar;
  Node* n = storage_->nodes.allocate(1);
  if (s.length > std::numeric_limits<std::uint32_t>::max())
    return fail(failure("scalar longer than 4 GiB", mark_of(event.start_mark), true));
  const std::string_view text = copy(s.value, s.length);
  if (!text.empty()) n->text_ = text.data();
  n->size_ = static_cast<std::uint32_t>(text.size());
  set_tag(n, s.tag);
  n->mark_ = mark_of(event.start_mark);
  switch (s.style) {
    case YAML_SINGLE_QUOTED_SCALAR_STYLE: n->style_ = ScalarStyle::SingleQuoted; break;
    case YAML_DOUBLE_QUOTED_SCALAR_STYLE: n->style_ = ScalarStyle::DoubleQuoted; break;
    case YAML_LITERAL_SCALAR_STYLE: n->style_ = ScalarStyle::Literal; break;
    case YAML_FOLDED_SCALAR_STYLE: n->style_ = ScalarStyle::Folded; break;
    default: n->style_ = ScalarStyle::Plain; break;
  }
  Resolved r;
  const std::string_view tag = n->tag();
  auto refuse = [&](std::string_view expected) {
    return fail(failure(invalid_value(describe_string(text), expected), mark_of(event.start_mark), true));
  };
  // The four tags tested here set the kind whatever the quoting, so a quoted "5" tagged !!int is a
  // number. Otherwise only plain scalars are resolved, and only if untagged or carrying an
  // application tag such as !point; quoted text and text under !!str or a lone ! keep the kind
  // Resolved starts with.
  if (tag == tag_null) {
    if (!is_null_word(text) || text.empty()) return refuse("null");
    r.kind = Kind::Null;
  } else if (tag == tag_bool) {
    auto b = bool_word(text);
    if (!b) return refuse("a boolean");
    r.kind = Kind::Bool;
    r.b = *b;
  } else if (tag == tag_int) {
    if (!resolve_int(text, r)) return refuse("an integer");
  } else if (tag == tag_float) {
    // Trying whole numbers first lets !!float accept 0x10 as 16.0, which the float grammar would
    // refuse. r.f is computed before the kind is overwritten, as the kind tells which integer
    // field is set.
    if (resolve_int(text, r)) {
      r.f = r.kind == Kind::UInt ? static_cast<double>(r.u) : static_cast<double>(r.i);
      r.kind = Kind::Float;
    } else if (!resolve_float(text, r)) {
      return refuse("a float");
    }
  } else if ((tag.empty() || n->tagged()) && n->style_ == ScalarStyle::Plain) {
    r = resolve_plain(text);
  }
  n->kind_ = r.kind;
  switch (r.kind) {
    case Kind::Bool: n->value_.b = r.b; break;
    case Kind::UInt: n->value_.u = r.u; break;
    case Kind::NegInt: n->value_.i = r.i; break;
    case Kind::Float: n->value_.f = r.f; break;
    default: break;
  }
  n->tag_below_ = n->tagged();
  ++storage_->written;
  return n;
}

Result<void> Builder::add(const Node* node, Size size, Mark mark) {
  if (stack_.empty()) {
    storage_->root = node;
    storage_->expanded = size.weight;
    return {};
  }
  Open& top = stack_.back();
  // Keys and values alternate, so an even position in a mapping is a key and only those are
  // checked for repeats.
  const std::size_t position = pending_.size() - top.first;
  if (top.node->kind() == Kind::Mapping && position % 2 == 0) {
    bool repeated = false;
    if (top.keys) {
      repeated = !top.keys->insert(node).second;
    } else {
      // Keys of another kind, or texts of another length, differ without a look.
      const bool text = node->kind() == Kind::String;
      for (std::size_t i = top.first; i < pending_.size() && !repeated; i += 2) {
        const Node& k = *pending_[i];
        if (k.kind() != node->kind() || (text && k.size_ != node->size_)) continue;
        repeated = same_value(k, *node);
      }
      // The seventeenth key, at position 32 with 32 / 2 + 1 = 17, moves the mapping over to the
      // hash set. The set has to be seeded with all earlier keys, since from then on the insert
      // alone finds repeats. Large mappings thus avoid comparing each key with every other.
      if (!repeated && position / 2 + 1 > linear_key_check) {
        top.keys = std::make_unique<std::unordered_set<const Node*, KeyHash, KeyEq>>();
        for (std::size_t i = top.first; i < pending_.size(); i += 2) top.keys->insert(pending_[i]);
        top.keys->insert(node);
      }
    }
    if (repeated) {
      // A text key is named as every record reader names a repeated field.
      std::string message = node->kind() == Kind::String ? duplicate_field(node->text())
                            : node->is_scalar()           ? "mapping holds the key " + describe(*node) + " twice"
                                                          : std::string("mapping holds the same key twice");
      return fail(failure(std::move(message), mark, true));
    }
  }
  pending_.push_back(node);
  pending_sizes_.push_back(size);
  return {};
}

Result<void> Builder::open(const yaml_event_t& event, Kind kind, const yaml_char_t* anchor_name,
                           const yaml_char_t* tag) {
  // Together with the height check in alias, this bounds how deep recursive walks such as
  // same_value and hash_value can go, even through shared nodes.
  if (stack_.size() + 1 > max_depth) return fail(failure(std::string(recursion_limit), mark_of(event.start_mark), false));
  Node* n = storage_->nodes.allocate(1);
  n->kind_ = kind;
  n->mark_ = mark_of(event.start_mark);
  set_tag(n, tag);
  ++storage_->written;
  Open o{n, pending_.size(), {}, nullptr};
  if (anchor_name) {
    o.anchor = reinterpret_cast<const char*>(anchor_name);
    anchors_[o.anchor] = Anchored{nullptr, {}};  // open: an alias to it would be recursive
  }
  stack_.push_back(std::move(o));
  return {};
}

// Takes the children off the pending list and hands the finished node to its parent. Popping the
// stack and shrinking the lists must both come before add, which looks at the top of the stack and
// works out the position from the length of pending_.
Result<void> Builder::close() {
  Open o = std::move(stack_.back());
  stack_.pop_back();
  Node* n = o.node;
  const std::size_t count = pending_.size() - o.first;
  if (count > std::numeric_limits<std::uint32_t>::max())
    return fail(failure("collection with more than 4294967295 children", n->mark_, true));
  const Node** children = count ? storage_->children.allocate(count) : nullptr;
  // Starts at weight 1 for the collection itself. In {a: [1, 2]} the sequence has weight 3 and
  // height 1, so the mapping gets weight 1 + 1 + 3 = 5 and height 2.
  Size size;
  bool tag_below = n->tagged();
  for (std::size_t i = 0; i < count; ++i) {
    const Node* c = pending_[o.first + i];
    children[i] = c;
    size.weight += pending_sizes_[o.first + i].weight;
    size.height = std::max(size.height, pending_sizes_[o.first + i].height);
    tag_below = tag_below || c->has_tag_below();
  }
  ++size.height;
  pending_.resize(o.first);
  pending_sizes_.resize(o.first);
  n->value_.children = children;
  // A mapping's size counts entries, so its child array is twice as long as its size says.
  n->size_ = static_cast<std::uint32_t>(n->kind_ == Kind::Mapping ? count / 2 : count);
  n->tag_below_ = tag_below;
  // Replaces the null entry set when the collection was opened; aliases may refer to the node from
  // here on.
  if (!o.anchor.empty()) anchors_[o.anchor] = Anchored{n, size};
  return add(n, size, n->mark_);
}

void Builder::anchor(const yaml_char_t* name, const Node* node, Size size) {
  if (name) anchors_[reinterpret_cast<const char*>(name)] = Anchored{node, size};
}

Result<void> Builder::alias(const yaml_event_t& event) {
  const std::string name = reinterpret_cast<const char*>(event.data.alias.anchor);
  auto it = anchors_.find(name);
  if (it == anchors_.end()) return fail(failure("unknown anchor `" + name + "`", mark_of(event.start_mark), true));
  const Anchored target = it->second;
  if (target.node == nullptr)
    return fail(failure("alias `" + name + "` refers to a node that holds it", mark_of(event.start_mark), true));
  // The height is the number of collection levels the target brings with it. A scalar has height
  // 0, so an alias to one is still accepted at full depth.
  if (stack_.size() + target.size.height > max_depth)
    return fail(failure(std::string(recursion_limit), mark_of(event.start_mark), false));
  // The whole expanded weight is charged before the node is added. Aliases to nodes that hold
  // aliases themselves can double the size at each level, so the charge grows with the expansion,
  // while the allowance grows only with the nodes written in the text.
  alias_added_ += target.size.weight;
  if (alias_added_ > alias_budget_base + alias_budget_per_node * storage_->written)
    return fail(failure(std::string(alias_limit), mark_of(event.start_mark), false));
  // The alias passes its own mark, so a repeated key given by an alias is reported where the alias
  // stands; the shared node keeps the mark of its definition.
  return add(target.node, target.size, mark_of(event.start_mark));
}

std::expected<Document, Error> Builder::run() {
  yaml_parser_t parser;
  if (!yaml_parser_initialize(&parser)) throw std::bad_alloc();
  struct ParserGuard {
    yaml_parser_t* p;
    ~ParserGuard() { yaml_parser_delete(p); }
  } parser_guard{&parser};
  // libyaml reads the text in place, so it must last until run returns. The finished document
  // holds copies and no longer needs it.
  yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text_.data()), text_.size());
  yaml_parser_set_encoding(&parser, YAML_UTF8_ENCODING);

  int documents = 0;
  for (;;) {
    yaml_event_t event;
    if (!yaml_parser_parse(&parser, &event)) {
      std::string message = parser.problem ? parser.problem : "invalid YAML";
      // Reader errors, such as malformed UTF-8, are known by byte offset and not by line and
      // column, so this failure stays unplaced.
      if (parser.error == YAML_READER_ERROR) {
        message += " at byte " + std::to_string(parser.problem_offset);
        return std::unexpected(Error(std::move(message)));
      }
      if (parser.context) {
        message += ", ";
        message += parser.context;
      }
      Error e(std::move(message));
      e.place({}, mark_of(parser.problem_mark));
      return std::unexpected(std::move(e));
    }
    // Created only after a successful parse call. It frees the event on each way out of the round,
    // including the returns inside the switch.
    struct EventGuard {
      yaml_event_t* e;
      ~EventGuard() { yaml_event_delete(e); }
    } event_guard{&event};

    // Starts as success, which events that build nothing leave as it is.
    Result<void> step;
    switch (event.type) {
      case YAML_DOCUMENT_START_EVENT:
        if (++documents > 1)
          return std::unexpected(failure("more than one document in the YAML text", mark_of(event.start_mark), false));
        break;
      case YAML_SCALAR_EVENT: {
        auto n = scalar(event);
        if (!n) return std::unexpected(std::move(n.error()));
        if (event.data.scalar.anchor) anchor(event.data.scalar.anchor, *n, Size{});
        step = add(*n, Size{}, (*n)->mark_);
        break;
      }
      case YAML_SEQUENCE_START_EVENT:
        step = open(event, Kind::Sequence, event.data.sequence_start.anchor, event.data.sequence_start.tag);
        break;
      case YAML_MAPPING_START_EVENT:
        step = open(event, Kind::Mapping, event.data.mapping_start.anchor, event.data.mapping_start.tag);
        break;
      case YAML_SEQUENCE_END_EVENT:
      case YAML_MAPPING_END_EVENT: step = close(); break;
      case YAML_ALIAS_EVENT: step = alias(event); break;
      case YAML_STREAM_END_EVENT: return Document(std::move(storage_));
      default: break;
    }
    if (!step) return std::unexpected(std::move(step.error()));
  }
}

std::expected<Document, Error> parse(std::string_view text) { return Builder(text).run(); }

// skipped must be below the mapping's size. The view borrows the child pointers, so the document
// must outlive it. Dropping the first entry starts the array one pair later, and dropping the last
// needs only the smaller size. Only an entry in between needs a new array: of three entries with
// skipped = 1, pairs 0 and 2 are copied.
MappingWithout::MappingWithout(const Node& mapping, std::size_t skipped) : node_(mapping) {
  const std::size_t n = mapping.size();
  node_.size_ = static_cast<std::uint32_t>(n - 1);
  if (skipped == 0) {
    node_.value_.children = mapping.value_.children + 2;
  } else if (skipped + 1 < n) {
    children_.reserve(2 * (n - 1));
    for (std::size_t i = 0; i < n; ++i) {
      if (i == skipped) continue;
      children_.push_back(mapping.value_.children[2 * i]);
      children_.push_back(mapping.value_.children[2 * i + 1]);
    }
    node_.value_.children = children_.data();
  }
}

// Shares the sequence's child array from first onwards. first must not exceed the size, or the
// count would wrap; four elements with first = 1 leave three.
SequenceTail::SequenceTail(const Node& sequence, std::size_t first) : node_(sequence) {
  node_.value_.children = sequence.value_.children + first;
  node_.size_ = static_cast<std::uint32_t>(sequence.size() - first);
}

}  // namespace vornask::platform::yaml
