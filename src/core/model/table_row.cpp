/*
 * Tells whether a row spec sets nothing, testing heights for presence and names, styles and
 * conditions for content.
 */
#include "core/model/table_row.hpp"

namespace vornask::core::template_::table::row {

bool RowSpec::is_empty() const {
  return !min_height && !height && style_names.empty() && style.is_empty() && alternate_style_names.empty() &&
         alternate_style.is_empty() && conditional_styles.empty();
}

}  // namespace vornask::core::template_::table::row
