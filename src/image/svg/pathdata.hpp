#pragma once
// Path data (the `d` grammar) and the basic shapes as absolute path
// commands; quadratics become cubics and arcs cubics of at most 90 degrees.

#include <optional>
#include <string_view>
#include <vector>

#include "image/path.hpp"

namespace vornask::image::svg {

struct PathData {
  std::vector<PathCmd> cmds;
  bool complete = true;  // false when an error ended the data early; what came before is kept
};

PathData parse_path_data(std::string_view d);

// Appends the elliptical arc from (x0, y0) to (x, y); `angle` in degrees.
void append_arc(std::vector<PathCmd>& out, double x0, double y0, double rx, double ry, double angle, bool large,
                bool sweep, double x, double y);

struct Bounds {
  double x0, y0, x1, y1;
};
// The exact bounding box of the commands (curve extrema included); nothing
// for an empty list.
std::optional<Bounds> bounds(const std::vector<PathCmd>& cmds);

std::vector<PathCmd> transformed(std::vector<PathCmd> cmds, const Affine& m);

bool all_finite(const std::vector<PathCmd>& cmds);

}  // namespace vornask::image::svg
