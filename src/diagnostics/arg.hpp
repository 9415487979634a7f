// Values that fill the placeholders of a message template.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace vornask::diagnostics {

// A text (already cleaned and clipped to 200 characters), a boolean or a
// number.
class ArgValue {
 public:
  using Form = std::variant<std::string, bool, double>;

  static constexpr std::size_t text_length = 200;

  // Cleans and clips the text, without a clip mark.
  static ArgValue text(std::string_view t);
  static ArgValue boolean(bool b) { return ArgValue(Form(b)); }
  // Stored as given; `Diagnostic::arg` is the way that keeps numbers finite.
  static ArgValue number(double x) { return ArgValue(Form(x)); }

  ArgValue(std::string_view t) : ArgValue(text(t)) {}
  ArgValue(const char* t) : ArgValue(text(t)) {}
  ArgValue(const std::string& t) : ArgValue(text(t)) {}

  const Form& form() const { return form_; }

  // The value as a message shows it. Numbers: whole values below 1e15 as
  // integers, others with up to four decimals (ties to even) and no
  // exponent; NaN, inf and -inf for non-finite ones.
  std::string render() const;

  friend bool operator==(const ArgValue&, const ArgValue&) = default;

 private:
  explicit ArgValue(Form f) : form_(std::move(f)) {}

  Form form_;
};

// Arguments by name, in byte order of the names.
using Args = std::map<std::string, ArgValue, std::less<>>;

}  // namespace vornask::diagnostics
