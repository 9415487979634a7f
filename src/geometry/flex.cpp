/*
 * Reads a flex basis in two steps: the YAML value becomes a number or text, then
 * flex_basis_try_from accepts `content` or zero.
 */
#include "geometry/flex.hpp"

#include "geometry/read_checked.hpp"
#include "geometry/scan.hpp"
#include "diagnostics/echo.hpp"
#include "geometry/readers.hpp"

namespace vornask::geometry {

std::expected<FlexBasis, std::string> flex_basis_try_from(const NumberOrText& repr) {
  if (const double* number = std::get_if<double>(&repr)) {
    // -0 compares equal to 0 and passes; NaN does not and is refused. The text `0` is refused too,
    // since Zero comes from a number.
    if (*number == 0) return FlexBasis::Zero;
    return std::unexpected("invalid `flexBasis` " + number_text(*number) +
                           ": expected `content` or 0 (use `w` for a fixed width)");
  }
  const std::string_view text = trim_white_space(std::get<std::string>(repr));
  if (text == "content") return FlexBasis::Content;
  return std::unexpected("invalid `flexBasis` `" + diagnostics::sanitize_marked(text, 32) +
                         "`: expected `content` or 0");
}

platform::yaml::Result<FlexBasis> read_flex_basis(platform::yaml::Input in) {
  return read_then(in, number_or_text("BasisRepr"), &flex_basis_try_from);
}

}  // namespace vornask::geometry
