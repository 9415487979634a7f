/*
 * Turns the optional span keys into usable counts: a column span of 0 with a row span of 3 gives
 * (1, 3).
 */
#include "core/geometry/box_model.hpp"

namespace vornask::core::geometry::box_model {
namespace {

std::uint64_t span_or_one(const std::optional<std::uint64_t>& span) { return span && *span != 0 ? *span : 1; }

}  // namespace

std::pair<std::uint64_t, std::uint64_t> OptBox::spans() const {
  return {span_or_one(column_span), span_or_one(row_span)};
}

}  // namespace vornask::core::geometry::box_model
