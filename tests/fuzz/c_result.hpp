// Collects every part of a result handle through the C accessors and
// releases it.
#pragma once

#include <vornask.h>

#include <cstdint>
#include <string>

#include "check.hpp"

namespace vornask::fuzz {

// Copies the bytes by length, so zero bytes inside a part survive and the string outlives the
// handle. The pointer must be non-null even for an empty part.
inline std::string part(const VornaskResult* r, std::int32_t (*accessor)(const VornaskResult*, const std::uint8_t**,
                                                                        std::size_t*)) {
  const std::uint8_t* data = nullptr;
  std::size_t len = 0;
  require(accessor(r, &data, &len) == 0 && data != nullptr, "every part reads");
  return {reinterpret_cast<const char*>(data), len};
}

// Takes over the handle: the caller must not use or free it afterwards. With a null handle only
// the status is filled in, and the other members keep their defaults.
inline CallResult collect(std::int32_t status, VornaskResult* r) {
  CallResult out;
  out.status = status;
  out.handle = r != nullptr;
  if (r == nullptr) return out;
  out.pdf = part(r, vornask_result_pdf);
  out.json = part(r, vornask_result_json);
  out.diagnostics = part(r, vornask_result_diagnostics_json);
  out.error = part(r, vornask_result_error_json);
  std::size_t pages = 0;
  require(vornask_result_page_count(r, &pages) == 0, "the page count reads");
  for (std::size_t i = 0; i < pages; ++i) {
    const std::uint8_t* data = nullptr;
    std::size_t len = 0;
    require(vornask_result_page_png(r, i, &data, &len) == 0, "every page reads");
    out.pages.emplace_back(reinterpret_cast<const char*>(data), len);
  }
  require(vornask_result_success(r, &out.success) == 0, "the success flag reads");
  // Must stay after the last accessor call, since the parts are read through pointers obtained
  // from the handle.
  vornask_result_free(r);
  return out;
}

}  // namespace vornask::fuzz
