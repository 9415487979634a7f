#include "platform/json/parse.hpp"

#include <charconv>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cmath>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/utf8/utf8.hpp"

namespace vornask::platform::json {

std::optional<char32_t> escape_unit(std::string_view digits) {
  if (digits.size() < 4) return std::nullopt;
  char32_t unit = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const char h = digits[k];
    char32_t v = 0;
    if (h >= '0' && h <= '9') {
      v = static_cast<char32_t>(h - '0');
    } else if (h >= 'a' && h <= 'f') {
      v = static_cast<char32_t>(h - 'a' + 10);
    } else if (h >= 'A' && h <= 'F') {
      v = static_cast<char32_t>(h - 'A' + 10);
    } else {
      return std::nullopt;
    }
    unit = unit * 16 + v;
  }
  return unit;
}

std::size_t plain_ascii_end(std::string_view s, std::size_t i) {
  const char* p = s.data();
  const std::size_t n = s.size();
#if defined(__SSE2__)
  // Sixteen bytes at a time. Taken as signed, the bytes from 0x80 up are
  // negative, so one comparison finds them and the controls.
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i del = _mm_set1_epi8(0x7F);
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  while (i + 16 <= n) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(v, space), _mm_cmpeq_epi8(v, del)),
                                      _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, backslash)));
    if (const int mask = _mm_movemask_epi8(stop); mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(mask));
    i += 16;
  }
#else
  // Eight bytes at a time: a word goes on when none of its bytes is below
  // 0x20, a quote, a backslash or 0x7F and up.
  constexpr std::uint64_t ones = 0x0101010101010101ULL;
  constexpr std::uint64_t highs = 0x8080808080808080ULL;
  auto has_zero = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
  while (i + 8 <= n) {
    std::uint64_t w;
    std::memcpy(&w, p + i, 8);
    const std::uint64_t stop = (w & highs) | ((w - 0x20 * ones) & ~w & highs) | has_zero(w ^ ('"' * ones)) |
                               has_zero(w ^ ('\\' * ones)) | has_zero(w ^ (0x7F * ones));
    if (stop != 0) break;
    i += 8;
  }
#endif
  while (i < n) {
    const auto c = static_cast<unsigned char>(p[i]);
    if (c < 0x20 || c == '"' || c == '\\' || c >= 0x7F) break;
    ++i;
  }
  return i;
}

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_number_char(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// An input iterator that records how far the parser has read.
class TrackedIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackedIterator() = default;
  TrackedIterator(const char* p, const char** furthest) : p_(p), furthest_(furthest) {}

  reference operator*() const { return *p_; }
  TrackedIterator& operator++() {
    ++p_;
    if (furthest_ != nullptr) {
      *furthest_ = p_;
    }
    return *this;
  }
  TrackedIterator operator++(int) {
    TrackedIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TrackedIterator& other) const { return p_ == other.p_; }

 private:
  const char* p_ = nullptr;
  const char** furthest_ = nullptr;
};


// Nesting the direct read takes on; deeper texts go through nlohmann's
// parser, which keeps its own stack.
constexpr std::size_t direct_depth = 64;

// One token of a text already known to be strict JSON.
enum class Token : std::uint8_t { null, boolean, integer, unsigned_integer, number, string, key, begin_object,
                                  end_object, begin_array, end_array };

// A strict reader over the buffer. `check` says whether the whole text is
// JSON that nlohmann's parser takes with the same values (no byte order
// mark, no surrogate escapes, numbers within range); the reader then walks
// it again delivering events, with the end of each token as its place. Any
// other text goes to nlohmann's parser, which words the error.
class DirectScan {
 public:
  explicit DirectScan(std::string_view text) : s_(text) {}

  bool check() {
    i_ = 0;
    strings_.clear();
    skip_blanks();
    if (!value<false, int>(0, nullptr)) return false;
    skip_blanks();
    return i_ == s_.size();
  }

  // Delivers the events; `sink(Token, end, payload...)` returns false to stop.
  template <class Sink>
  void deliver(Sink& sink) {
    i_ = 0;
    next_string_ = 0;
    skip_blanks();
    value<true>(0, &sink);
  }

 private:
  void skip_blanks() {
    while (i_ < s_.size() && is_blank(s_[i_])) ++i_;
  }

  template <bool Deliver, class Sink = int>
  bool value(std::size_t depth, Sink* sink) {
    if (i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '{' || c == '[') {
      if (depth >= direct_depth) return false;
      const bool object = c == '{';
      const char close = object ? '}' : ']';
      ++i_;
      if constexpr (Deliver) {
        if (!(*sink)(object ? Token::begin_object : Token::begin_array, i_)) return false;
      }
      skip_blanks();
      if (i_ < s_.size() && s_[i_] == close) {
        ++i_;
        if constexpr (Deliver) return (*sink)(object ? Token::end_object : Token::end_array, i_);
        return true;
      }
      while (true) {
        if (object) {
          if (i_ >= s_.size() || s_[i_] != '"') return false;
          if (!string<Deliver>(sink, true)) return false;
          skip_blanks();
          if (i_ >= s_.size() || s_[i_] != ':') return false;
          ++i_;
          skip_blanks();
        }
        if (!value<Deliver>(depth + 1, sink)) return false;
        skip_blanks();
        if (i_ >= s_.size()) return false;
        if (s_[i_] == close) {
          ++i_;
          if constexpr (Deliver) return (*sink)(object ? Token::end_object : Token::end_array, i_);
          return true;
        }
        if (s_[i_] != ',') return false;
        ++i_;
        skip_blanks();
      }
    }
    if (c == '"') return string<Deliver>(sink, false);
    for (std::string_view word : {"null", "true", "false"}) {
      if (s_.substr(i_, word.size()) == word) {
        i_ += word.size();
        if constexpr (Deliver) {
          if (word == "null") return (*sink)(Token::null, i_);
          return (*sink)(Token::boolean, i_, word == "true");
        }
        return true;
      }
    }
    return number<Deliver>(sink);
  }

  template <bool Deliver, class Sink>
  bool number(Sink* sink) {
    const std::size_t start = i_;
    const bool negative = i_ < s_.size() && s_[i_] == '-';
    if (negative) ++i_;
    if (i_ < s_.size() && s_[i_] == '0') {
      ++i_;
    } else if (!digits()) {
      return false;
    }
    bool whole = true;
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      whole = false;
      if (!digits()) return false;
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      whole = false;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (!digits()) return false;
    }
    const char* first = s_.data() + start;
    const char* last = s_.data() + i_;
    // Whole numbers that fit 64 bits arrive as integers, others as doubles.
    if (whole && negative) {
      std::int64_t v = 0;
      if (auto [p, ec] = std::from_chars(first, last, v); ec == std::errc() && p == last) {
        if constexpr (Deliver) return (*sink)(Token::integer, i_, v);
        return true;
      }
    } else if (whole) {
      std::uint64_t v = 0;
      if (auto [p, ec] = std::from_chars(first, last, v); ec == std::errc() && p == last) {
        if constexpr (Deliver) return (*sink)(Token::unsigned_integer, i_, v);
        return true;
      }
    }
    double v = 0;
    auto [p, ec] = std::from_chars(first, last, v);
    // Out of range either way (nlohmann refuses overflow, and underflow is
    // rare enough to leave to it).
    if (ec != std::errc() || p != last || !std::isfinite(v)) return false;
    if constexpr (Deliver) return (*sink)(Token::number, i_, v);
    return true;
  }

  bool digits() {
    const std::size_t start = i_;
    while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
    return i_ > start;
  }

  // Strings are decoded once, by the check; the delivery hands each over
  // and goes on after its closing quote.
  template <bool Deliver, class Sink>
  bool string(Sink* sink, bool key) {
    if constexpr (Deliver) {
      Decoded& d = strings_[next_string_++];
      i_ = d.end;
      return (*sink)(key ? Token::key : Token::string, i_, std::move(d.text));
    } else {
      std::string out;
      if (!decode_string(out)) return false;
      strings_.push_back(Decoded{std::move(out), i_});
      return true;
    }
  }

  bool decode_string(std::string& out) {
    ++i_;
    out.reserve(raw_length());
    while (true) {
      const std::size_t run = i_;
      i_ = plain_ascii_end(s_, i_);
      out.append(s_.data() + run, i_ - run);
      if (i_ >= s_.size()) return false;
      const auto c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') {
        ++i_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == 0x7F) {
        out += '\x7F';
        ++i_;
        continue;
      }
      if (c >= 0x80) {
        const auto d = utf8::decode_at(s_, i_);
        if (!d.valid) return false;
        out.append(s_.data() + i_, d.len);
        i_ += d.len;
        continue;
      }
      if (i_ + 1 >= s_.size()) return false;
      const char e = s_[i_ + 1];
      i_ += 2;
      char plain = 0;
      switch (e) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': break;
        default: return false;
      }
      if (plain != 0) {
        out += plain;
        continue;
      }
      const auto unit = escape_unit(s_.substr(i_));
      if (!unit) return false;
      const char32_t cp = *unit;
      i_ += 4;
      // Surrogate escapes, paired or not, are nlohmann's to read or refuse.
      if (cp >= 0xD800 && cp <= 0xDFFF) return false;
      utf8::append(out, cp);
    }
  }

  // The bytes from i_ up to the closing quote (or the end), an upper bound
  // of the decoded string, so it is allocated once.
  std::size_t raw_length() const {
    std::size_t j = i_;
    while (true) {
      j = plain_ascii_end(s_, j);
      if (j >= s_.size() || s_[j] == '"' || static_cast<unsigned char>(s_[j]) < 0x20) return j - i_;
      j += s_[j] == '\\' ? 2 : 1;
    }
  }

  struct Decoded {
    std::string text;
    std::size_t end;  // just after the closing quote
  };

  std::string_view s_;
  std::size_t i_ = 0;
  std::vector<Decoded> strings_;
  std::size_t next_string_ = 0;
};

}  // namespace

Position position_after(std::string_view text, std::size_t offset) {
  if (offset > text.size()) {
    offset = text.size();
  }
  Position p;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++p.line;
      line_start = i + 1;
    }
  }
  p.column = offset - line_start;
  return p;
}

std::string ReadError::message() const {
  return description + " at line " + std::to_string(position.line) + " column " + std::to_string(position.column);
}

// Drives nlohmann's event parser and keeps the offsets that positions are
// computed from.
class EventReader final : public nlohmann::json_sax<nlohmann::json> {
 public:
  EventReader(std::string_view text, Events& events) : text_(text), furthest_(text.data()), events_(events) {
    events_.reader_ = this;
  }
  ~EventReader() override { events_.reader_ = nullptr; }
  EventReader(const EventReader&) = delete;
  EventReader& operator=(const EventReader&) = delete;

  std::expected<void, ReadError> run(bool direct_allowed) {
    if (DirectScan scan(text_); direct_allowed && scan.check()) {
      direct_ = true;
      scan.deliver(*this);
      if (error_) return std::unexpected(std::move(*error_));
      return {};
    }
    TrackedIterator first(text_.data(), &furthest_);
    TrackedIterator last(text_.data() + text_.size(), nullptr);
    if (nlohmann::json::sax_parse(first, last, this)) {
      // The parser takes a NUL byte for the end of the input; whatever the
      // given length holds after the value must still be blank.
      if (std::size_t at = next_token(value_end_, false); at < text_.size()) {
        return std::unexpected(ReadError{"trailing characters", position_after(text_, at + 1)});
      }
      return {};
    }
    return std::unexpected(error_.value_or(ReadError{"the JSON text could not be read", position_after(text_, here_)}));
  }

  std::string_view text() const { return text_; }
  std::size_t here() const { return here_; }

  // The first byte after `from` that is not blank, optionally past one comma.
  std::size_t next_token(std::size_t from, bool past_comma) const {
    std::size_t i = skip_blanks(from);
    if (past_comma && i < text_.size() && text_[i] == ',') {
      i = skip_blanks(i + 1);
    }
    return i;
  }
  std::size_t value_end() const { return value_end_; }

  // The direct read's events, each given the end of its token.
  bool operator()(Token token, std::size_t end) {
    direct_end_ = end;
    switch (token) {
      case Token::null: return null();
      case Token::begin_object: return start_object(std::size_t(-1));
      case Token::end_object: return end_object();
      case Token::begin_array: return start_array(std::size_t(-1));
      default: return end_array();
    }
  }
  bool operator()(Token, std::size_t end, bool v) {
    direct_end_ = end;
    return boolean(v);
  }
  bool operator()(Token, std::size_t end, std::int64_t v) {
    direct_end_ = end;
    return number_integer(v);
  }
  bool operator()(Token, std::size_t end, std::uint64_t v) {
    direct_end_ = end;
    return number_unsigned(v);
  }
  bool operator()(Token, std::size_t end, double v) {
    direct_end_ = end;
    string_t unused;
    return number_float(v, unused);
  }
  bool operator()(Token token, std::size_t end, std::string&& v) {
    direct_end_ = end;
    return token == Token::key ? key(v) : string(v);
  }

  bool null() override { return scalar(consumed(), [&] { return events_.null_value(); }); }
  bool boolean(bool v) override { return scalar(consumed(), [&] { return events_.boolean(v); }); }
  bool number_integer(number_integer_t v) override {
    return scalar(number_end(), [&] { return events_.integer(v); });
  }
  bool number_unsigned(number_unsigned_t v) override {
    return scalar(number_end(), [&] { return events_.unsigned_integer(v); });
  }
  bool number_float(number_float_t v, const string_t&) override {
    return scalar(number_end(), [&] { return events_.number(v); });
  }
  bool string(string_t& v) override { return scalar(consumed(), [&] { return events_.string(std::move(v)); }); }
  bool binary(binary_t&) override { return stop(ReadError{"binary values are not JSON", position_after(text_, here_)}); }
  bool start_object(std::size_t) override {
    here_ = consumed();
    ++depth_;
    return accept(events_.begin_object());
  }
  bool key(string_t& name) override {
    here_ = consumed();
    return accept(events_.key(std::move(name)));
  }
  bool end_object() override { return close([&] { return events_.end_object(); }); }
  bool start_array(std::size_t) override {
    here_ = consumed();
    ++depth_;
    return accept(events_.begin_array());
  }
  bool end_array() override { return close([&] { return events_.end_array(); }); }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::json::exception& ex) override {
    if (complete_) {
      std::size_t at = next_token(value_end_, false);
      return stop(ReadError{"trailing characters", position_after(text_, at + 1)});
    }
    // nlohmann's text reads "[json.exception.parse_error.101] parse error at
    // line 1, column 2: <what went wrong>"; the place is ours to add.
    std::string_view what = ex.what();
    if (auto tag = what.find("] "); what.starts_with("[json.exception.") && tag != std::string_view::npos) {
      what.remove_prefix(tag + 2);
    }
    if (what.starts_with("parse error")) {
      if (auto colon = what.find(": "); colon != std::string_view::npos) {
        what.remove_prefix(colon + 2);
      }
    }
    return stop(ReadError{std::string(what), position_after(text_, position)});
  }

 private:
  std::size_t skip_blanks(std::size_t i) const {
    while (i < text_.size() && is_blank(text_[i])) {
      ++i;
    }
    return i;
  }

  std::size_t consumed() const {
    return direct_ ? direct_end_ : static_cast<std::size_t>(furthest_ - text_.data());
  }

  // The parser reads one byte past a number to see where it ends.
  std::size_t number_end() const {
    std::size_t end = consumed();
    if (end > 0 && end <= text_.size() && !is_number_char(text_[end - 1])) {
      --end;
    }
    return end;
  }

  // The handler sees a value before it counts as the last complete one.
  template <class F>
  bool scalar(std::size_t end, F&& deliver) {
    here_ = end;
    bool go_on = accept(deliver());
    finish_value();
    return go_on;
  }

  template <class F>
  bool close(F&& deliver) {
    here_ = consumed();
    if (depth_ > 0) {
      --depth_;
    }
    bool go_on = accept(deliver());
    finish_value();
    return go_on;
  }

  void finish_value() {
    value_end_ = here_;
    if (depth_ == 0) {
      complete_ = true;
    }
  }

  bool accept(Events::Outcome outcome) {
    if (outcome) {
      return stop(std::move(*outcome));
    }
    return true;
  }

  bool stop(ReadError error) {
    if (!error_) {
      error_ = std::move(error);
    }
    return false;
  }

  std::string_view text_;
  const char* furthest_;
  // The direct read places each event at the end of its token.
  bool direct_ = false;
  std::size_t direct_end_ = 0;
  Events& events_;
  std::size_t here_ = 0;
  std::size_t value_end_ = 0;
  std::size_t depth_ = 0;
  bool complete_ = false;
  std::optional<ReadError> error_;
};

ReadError Events::error_here(std::string description) const {
  if (reader_ == nullptr) {
    return ReadError{std::move(description), Position{}};
  }
  return ReadError{std::move(description), position_after(reader_->text(), reader_->here())};
}

ReadError Events::error_at_next_token(std::string description) const {
  if (reader_ == nullptr) {
    return ReadError{std::move(description), Position{}};
  }
  std::size_t at = reader_->next_token(reader_->value_end(), true);
  return ReadError{std::move(description), position_after(reader_->text(), at + 1)};
}

std::expected<void, ReadError> read(std::string_view text, Events& events) {
  EventReader reader(text, events);
  return reader.run(true);
}

std::expected<void, ReadError> read_with_parser(std::string_view text, Events& events) {
  EventReader reader(text, events);
  return reader.run(false);
}

}  // namespace vornask::platform::json
