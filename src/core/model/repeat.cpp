#include "core/model/repeat.hpp"

namespace vornask::core::template_::imposition {

bool GridSpec::is_default() const {
  return !columns && !rows && !direction && !gap && !column_gap && !row_gap;
}

}  // namespace vornask::core::template_::imposition
