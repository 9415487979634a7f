/*
 * Reads a grid axis, written either as a track count or as a sequence of track sizes.
 * read_track_spec picks the form from the node kind and hands sequence elements to
 * read_grid_track, which passes a number or text to GridTrack::try_from. The first failing step
 * ends the read with its message.
 */
#include "geometry/grid.hpp"

#include <cmath>

#include "geometry/read_checked.hpp"
#include "geometry/scan.hpp"
#include "diagnostics/echo.hpp"
#include "geometry/readers.hpp"

namespace vornask::geometry {

std::expected<GridTrack, std::string> GridTrack::try_from(const NumberOrText& repr) {
  if (const double* number = std::get_if<double>(&repr)) {
    auto l = points(*number);
    if (!l) return std::unexpected(std::move(l.error()));
    return GridTrack::of(*l);
  }
  const std::string_view t = trim_white_space(std::get<std::string>(repr));
  if (t == "auto") return GridTrack::auto_();
  // Tested before the length grammar, which has no `fr` suffix and would refuse it. For `1.5 fr`
  // the weight text is `1.5 `, trimmed below to give 1.5.
  if (t.size() >= 2 && t.ends_with("fr")) {
    const std::string_view weight_text = t.substr(0, t.size() - 2);
    const auto weight = parse_decimal(trim_white_space(weight_text));
    if (!weight) {
      return std::unexpected("invalid `fr` weight `" + diagnostics::sanitize_marked(weight_text, 32) + "`");
    }
    if (!std::isfinite(*weight)) return std::unexpected("`fr` weight " + number_text(*weight) + " is not finite");
    // Together with the finite test this keeps the range GridTrack::fr promises; 0 and -0 pass.
    if (*weight < 0) return std::unexpected("`fr` weight must not be negative, got " + number_text(*weight));
    return GridTrack::weight(*weight);
  }
  auto l = parse_length_text(t);
  if (!l) return std::unexpected(std::move(l.error()));
  return GridTrack::of(*l);
}

namespace yaml = platform::yaml;

yaml::Result<GridTrack> read_grid_track(yaml::Input in) {
  return read_then(in, number_or_text("TrackRepr"), &GridTrack::try_from);
}

yaml::Result<TrackSpec> read_track_spec(yaml::Input in) {
  const yaml::Node& n = in.node();
  switch (n.kind()) {
    // `columns: 3` is a count of three tracks, whereas `columns: [3]` is one track 3 points wide.
    case yaml::Kind::UInt: return TrackSpec{n.unsigned_value()};
    case yaml::Kind::NegInt: return yaml::fail("track count must not be negative");
    // A float is refused for being written as one, so 2.0 fails as 2.5 does.
    case yaml::Kind::Float:
      return yaml::fail("track count must be a whole number, got " + number_text(n.float_value()) +
                        " (use a sequence for sized tracks)");
    case yaml::Kind::String:
      return yaml::fail(
          "columns/rows take a track count or a sequence of track sizes (e.g. [\"1fr\", \"30%\", 100]), got string `" +
          diagnostics::sanitize_marked(n.text(), 32) + "`");
    case yaml::Kind::Sequence: {
      auto tracks = yaml::list(&read_grid_track)(in);
      if (!tracks) return yaml::fail(std::move(tracks.error()));
      return TrackSpec{std::move(*tracks)};
    }
    default: break;
  }
  return yaml::fail(in.invalid_type("a track count (number) or a track-size sequence"));
}

}  // namespace vornask::geometry
