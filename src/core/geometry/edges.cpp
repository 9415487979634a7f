/*
 * Answers questions about four sides that may each be unset, auto or a length. `edges` gives 0
 * points for unset and auto sides alike, so a caller that must tell them apart also needs
 * `auto_sides`, which uses the same side order.
 */
#include "core/geometry/edges.hpp"

namespace vornask::core::edges {

std::array<Length, 4> EdgeSpec::edges() const {
  std::array<Length, 4> out{};
  for (std::size_t i = 0; i < 4; ++i) {
    out[i] = (sides[i] && !sides[i]->is_auto()) ? sides[i]->length : Length::pt(0);
  }
  return out;
}

std::array<bool, 4> EdgeSpec::auto_sides() const {
  std::array<bool, 4> out{};
  for (std::size_t i = 0; i < 4; ++i) out[i] = sides[i] && sides[i]->is_auto();
  return out;
}

bool EdgeSpec::any_negative() const {
  for (const auto& side : sides) {
    if (side && !side->is_auto() && side->length.value < 0) return true;
  }
  return false;
}

bool EdgeSpec::any_auto() const {
  for (const auto& side : sides) {
    if (side && side->is_auto()) return true;
  }
  return false;
}

// One checked value fills all four sides; a number that `length::finite` refuses comes back as its
// error.
std::expected<EdgeSpec, std::string> all_sides(double points) {
  auto side = length::finite(Length::pt(points), points);
  if (!side) return std::unexpected(std::move(side.error()));
  const EdgeValue v = EdgeValue::of(*side);
  return EdgeSpec{{v, v, v, v}, EdgeForm::Uniform};
}

}  // namespace vornask::core::edges
