// Document paths of the nodes that findings name.
#pragma once

#include "model/paths.hpp"

namespace vornask::validate {

using model::indexed;
using model::joined;

}  // namespace vornask::validate
