#include "platform/json/parse.hpp"

#include <iterator>
#include <nlohmann/json.hpp>

namespace vornask::platform::json {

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

  std::expected<void, ReadError> run() {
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

  std::size_t consumed() const { return static_cast<std::size_t>(furthest_ - text_.data()); }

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
  return reader.run();
}

}  // namespace vornask::platform::json
