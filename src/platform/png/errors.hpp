// libpng reports an error through a callback that must not return: its
// text is kept in the caller's buffer and control goes back to the caller's
// setjmp. Warnings are dropped.
#pragma once

#include <png.h>

namespace vornask::platform::png {

struct ErrorText {
  char text[200];
};

// The error pointer of the libpng struct is an ErrorText; without a text
// from libpng the buffer keeps the default it was given.
void keep_error(png_structp png, png_const_charp text);
void drop_warning(png_structp png, png_const_charp text);

}  // namespace vornask::platform::png
