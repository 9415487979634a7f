// The YAML readers of the geometry records (lengths, edges, boxes, flex and grid, anchors, pages). Parsing uses them; the
// record headers stay plain C++ so that code reading the records never
// compiles the YAML layer.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/box_model.hpp"
#include "geometry/edges.hpp"
#include "geometry/flex.hpp"
#include "geometry/grid.hpp"
#include "geometry/length.hpp"
#include "geometry/page.hpp"
#include "geometry/page_margin.hpp"
#include "geometry/point_spec.hpp"
#include "platform/yaml/choice.hpp"
#include "platform/yaml/read.hpp"
#include "platform/yaml/record.hpp"

namespace vornask::geometry {

// ---- box_model (buffered content) ------------------------------------------
// A mapping of the 23 keys or their sequence form; no key is required.
platform::yaml::Result<OptBox> read_opt_box(platform::yaml::Input in);
// The same, filling `out` where it lies (a box already on the heap).
platform::yaml::Result<void> read_opt_box_into(platform::yaml::Input in, OptBox& out);
// A mapping or sequence of `x`, `y`, `w`, `h`, all required.
platform::yaml::Result<BoxSpec> read_box_spec(platform::yaml::Input in);

// ---- edges -----------------------------------------------------------------
// One side: a number (points), `auto`, or a length text.
platform::yaml::Result<EdgeValue> read_edge_value(platform::yaml::Input in);
// The per-side mapping: keys top/right/bottom/left, a null side unset.
platform::yaml::Result<EdgeSpec> read_edge_map(platform::yaml::Input in);
// A number (Uniform) or a per-side mapping (PerSide).
platform::yaml::Result<EdgeSpec> read_edge_spec(platform::yaml::Input in);
// `padding`: as read_edge_spec, then no negative and no auto side.
platform::yaml::Result<EdgeSpec> read_padding(platform::yaml::Input in);

// ---- flex (buffered content) -----------------------------------------------
inline constexpr platform::yaml::Keywords<BoxType, 2> read_box_type{box_type_keywords};
inline constexpr platform::yaml::Keywords<FlexDirection, 2> read_flex_direction{flex_direction_keywords};
inline constexpr platform::yaml::Keywords<AlignItems, 5> read_align_items{align_items_keywords};
inline constexpr platform::yaml::Keywords<JustifyContent, 6> read_justify_content{justify_content_keywords};
// A number (only 0) or a text (only `content`, trimmed).
platform::yaml::Result<FlexBasis> read_flex_basis(platform::yaml::Input in);

// ---- grid (buffered content) -----------------------------------------------
// One track: a number (points) or a text (GridTrack::try_from).
platform::yaml::Result<GridTrack> read_grid_track(platform::yaml::Input in);
// A whole count of 0 or more, or a sequence of tracks.
platform::yaml::Result<TrackSpec> read_track_spec(platform::yaml::Input in);

// ---- length (both paths accept and refuse the same) ------------------------
// A YAML number is points, a YAML string goes through parse_length_text,
// anything else fails as no variant of untagged enum LengthRepr.
platform::yaml::Result<Length> read_length(platform::yaml::Input in);

// ---- page (the stream) -----------------------------------------------------
// The `page` record: an empty value or a mapping of size, orientation and
// margin; absent keys take their defaults.
platform::yaml::Result<PageSpec> read_page_spec(platform::yaml::Input in);
// `size`: a preset name or a { w, h } mapping, then PageSize::try_from.
platform::yaml::Result<PageSize> read_page_size(platform::yaml::Input in);
// The { w, h } form from captured content; other keys are ignored.
platform::yaml::Result<PageSize::Custom> read_page_size_repr(platform::yaml::Input in);
inline constexpr platform::yaml::Keywords<Orientation, 2> read_orientation{orientation_keywords};

// ---- page_margin -----------------------------------------------------------
// The `margin` of `page`, read on the stream: a number of points 0 or more,
// a per-side mapping (no auto, none below 0), or four lengths in a list.
// A null is refused like any scalar of the wrong kind.
platform::yaml::Result<PageMargin> read_page_margin(platform::yaml::Input in);

// ---- point_spec ------------------------------------------------------------
// Reads the endpoint's fields (a mapping or their sequence form) from
// buffered content, then chooses the form.
platform::yaml::Result<PointSpec> read_point_spec(platform::yaml::Input in);

}  // namespace vornask::geometry
