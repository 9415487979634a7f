// Owning handles for HarfBuzz objects: each releases its reference when it
// goes out of scope.
#pragma once

#include <hb.h>

#include <memory>

namespace vornask::platform::hb {

namespace detail {
template <typename T, void (*Destroy)(T*)>
struct Release {
  void operator()(T* p) const { Destroy(p); }
};
}  // namespace detail

using Blob = std::unique_ptr<hb_blob_t, detail::Release<hb_blob_t, hb_blob_destroy>>;
using Face = std::unique_ptr<hb_face_t, detail::Release<hb_face_t, hb_face_destroy>>;
using Font = std::unique_ptr<hb_font_t, detail::Release<hb_font_t, hb_font_destroy>>;
using Buffer = std::unique_ptr<hb_buffer_t, detail::Release<hb_buffer_t, hb_buffer_destroy>>;
using DrawFuncs = std::unique_ptr<hb_draw_funcs_t, detail::Release<hb_draw_funcs_t, hb_draw_funcs_destroy>>;

// A table's bytes (empty when the face has no such table).
inline Blob table(hb_face_t* face, hb_tag_t tag) { return Blob(hb_face_reference_table(face, tag)); }

}  // namespace vornask::platform::hb
