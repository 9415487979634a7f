#pragma once

namespace vornask::platform {

// A visitor made of lambdas.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

}  // namespace vornask::platform
