// The fault guard around every operation, and the skeleton that every
// operation export shares: null out-handle, null stored first, guarded run, a
// handle on every path.
#pragma once

#include <cstdint>
#include <exception>
#include <expected>
#include <string>
#include <utility>

#include "capi/failure.hpp"
#include "capi/result.hpp"

namespace vornask::capi {

using Outcome = std::expected<VornaskResult, Failure>;

struct Finished {
  std::int32_t status = 0;
  VornaskResult record;
};

inline constexpr std::int32_t panic_status = 6;

// The message of a caught fault: the exception's text when it has one,
// cleaned and clipped, else a fixed sentence. Also leaves a one-line report
// of the fault on the standard error stream.
std::string fault_text(std::exception_ptr fault);

// The failed handle of a caught fault.
Finished panic(std::exception_ptr fault);

// Runs `body` (which yields an `Outcome`) so that no exception leaves it.
template <class Body>
Finished shield_result(Body&& body) {
  try {
    Outcome outcome = std::forward<Body>(body)();
    if (outcome) {
      return Finished{0, std::move(*outcome)};
    }
    std::int32_t status = outcome.error().status();
    return Finished{status, std::move(outcome.error()).into_result()};
  } catch (...) {
    return panic(std::current_exception());
  }
}

// For calls that return only a status: 6 when a fault was caught.
template <class Body>
std::int32_t shield_status(Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    try {
      (void)fault_text(std::current_exception());
    } catch (...) {
    }
    return panic_status;
  }
}

// How a finished record reaches the heap; the exports use
// `VornaskResult::into_raw`.
using HandleMaker = VornaskResult* (*)(VornaskResult&&);

// A handle for a fault that struck while the result was being handed over:
// a fresh panic record, or, when not even that can be allocated, the one
// built when the library was loaded.
VornaskResult* panic_handle(std::exception_ptr fault, HandleMaker make) noexcept;

// Whether `r` is that preallocated handle, which is never released.
bool is_reserved_handle(const VornaskResult* r) noexcept;

template <class Body>
std::int32_t run_operation(VornaskResult** out, Body&& body, HandleMaker make = &VornaskResult::into_raw) noexcept {
  if (out == nullptr) {
    return 1;
  }
  *out = nullptr;
  try {
    Finished done = shield_result(std::forward<Body>(body));
    *out = make(std::move(done.record));
    return done.status;
  } catch (...) {
    *out = panic_handle(std::current_exception(), make);
    return panic_status;
  }
}

}  // namespace vornask::capi
