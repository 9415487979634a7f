/*
 * Copies libpng's error text, cut to fit the buffer, then jumps to the caller's setjmp; warnings
 * do nothing.
 */
#include "platform/png/errors.hpp"

#include <cstdio>

namespace vornask::platform::png {

void keep_error(png_structp png, png_const_charp text) {
  auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
  if (text != nullptr) std::snprintf(error->text, sizeof error->text, "%s", text);
  png_longjmp(png, 1);
}

void drop_warning(png_structp, png_const_charp) {}

}  // namespace vornask::platform::png
