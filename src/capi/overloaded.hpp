#pragma once

namespace vornask::capi {

// A visitor made of lambdas.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

}  // namespace vornask::capi
