/*
 * Holds the values put into diagnostic messages and renders them as text. Strings are sanitized
 * when stored, so `render` returns them as they are; booleans and numbers are formatted on demand.
 */
#include "diagnostics/arg.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "diagnostics/echo.hpp"

namespace vornask::diagnostics {
namespace {

std::string render_number(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-inf" : "inf";
  // The size test comes first and keeps the cast within the range of an int64.
  if (std::fabs(x) < 1e15 && std::trunc(x) == x) {
    // Exact in an int64; negative zero becomes 0.
    return std::to_string(static_cast<std::int64_t>(x));
  }
  // Fixed notation needs at most 309 integer digits for a finite double.
  char buf[400];
  // Four decimals at most: 2.5 becomes `2.5000`, then `2.5`.
  const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 4);
  std::string out(buf, r.ptr);
  while (out.back() == '0') out.pop_back();
  // The dot stops the zero stripping, so 0.00001 goes from `0.0000` through `0.` to `0`.
  if (out.back() == '.') out.pop_back();
  return out;
}

}  // namespace

ArgValue ArgValue::text(std::string_view t) { return ArgValue(Form(sanitize(t, text_length))); }

std::string ArgValue::render() const {
  struct Renderer {
    std::string operator()(const std::string& s) const { return s; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(double x) const { return render_number(x); }
  };
  return std::visit(Renderer{}, form_);
}

}  // namespace vornask::diagnostics
