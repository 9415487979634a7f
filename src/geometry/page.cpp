/*
 * Reads the page record and works out the page's width and height in points. A size arrives as a
 * name or a { w, h } mapping; read_page_size gets that form first, then PageSize::try_from looks
 * up the name or checks the custom sides. Later, dimensions_pt() turns the stored size and
 * orientation into numbers. Preset, page_size_names and the table below share one index order and
 * must change together.
 */
#include "geometry/page.hpp"

#include <optional>

#include "geometry/read_checked.hpp"
#include "diagnostics/echo.hpp"
#include "platform/yaml/record.hpp"
#include "geometry/readers.hpp"

namespace vornask::geometry {
namespace {

// Width then height, portrait, indexed by Preset: A4 has index 1 and gives 595.28 by 841.89.
constexpr std::pair<double, double> presets[] = {
    {841.89, 1190.55}, {595.28, 841.89}, {419.53, 595.28}, {728.5, 1031.81},
    {515.91, 728.5},   {612, 792},       {612, 1008},      {792, 1224},
};

// Points of an absolute length; relative lengths have none here.
std::optional<double> absolute_points(const Length& l) {
  switch (l.form) {
    case Length::Form::Pt: return l.value;
    case Length::Form::Physical: return l.value * points_per_unit(l.unit);
    default: return std::nullopt;
  }
}

// Zero is refused and the limit itself is allowed: 200in is exactly 14400 points and passes, 201in
// does not. A relative length has no points and fails.
bool usable_side(const Length& l) {
  const auto points = absolute_points(l);
  return points && *points > 0 && *points <= max_page_side_pt;
}

}  // namespace

std::pair<double, double> preset_dimensions(PageSize::Preset preset) {
  return presets[static_cast<std::size_t>(preset)];
}

std::expected<PageSize, std::string> PageSize::try_from(const PageSizeRepr& repr) {
  if (const auto* custom = std::get_if<Custom>(&repr.value)) {
    if (!usable_side(custom->w) || !usable_side(custom->h)) {
      return std::unexpected("custom page size must be absolute (pt or mm/cm/in), positive, and at most 14400pt per side");
    }
    return PageSize{*custom};
  }
  const std::string& name = std::get<std::string>(repr.value);
  // The match is exact, so `a4` is refused. The position found is cast straight to the enumerator.
  for (std::size_t i = 0; i < page_size_names.size(); ++i) {
    if (name == page_size_names[i]) return PageSize{static_cast<Preset>(i)};
  }
  return std::unexpected("unknown page size `" + diagnostics::sanitize_marked(name, 32) +
                         "`: expected A3/A4/A5, B4/B5 (JIS), Letter/Legal/Tabloid, or { w, h } (pt or mm/cm/in)");
}

// The kind of size counts as well as its measure: a custom 595.28 by 841.89 page is not the
// default.
bool PageSize::is_default() const { return value == decltype(value){Preset::A4}; }

std::pair<double, double> PageSpec::dimensions_pt() const {
  if (const auto* custom = std::get_if<PageSize::Custom>(&size.value)) {
    // try_from refuses relative sides, so the fallback to 0 matters just for a custom size that
    // was set without it.
    return {absolute_points(custom->w).value_or(0), absolute_points(custom->h).value_or(0)};
  }
  auto [w, h] = preset_dimensions(std::get<PageSize::Preset>(size.value));
  // A4 in landscape becomes 841.89 by 595.28. Custom sizes have already returned above.
  if (orientation == Orientation::landscape) std::swap(w, h);
  return {w, h};
}

bool PageSpec::is_default() const {
  return size.is_default() && orientation == Orientation::portrait && margin.is_default();
}

namespace {

namespace yaml = platform::yaml;

// Extra keys beside w and h do not cause a refusal.
constexpr auto custom_size = yaml::record<PageSize::Custom>("Custom",
                                                            yaml::required("w", &PageSize::Custom::w, &read_length),
                                                            yaml::required("h", &PageSize::Custom::h, &read_length))
                                 .ignoring_unknown_keys();

// The alternatives are listed in the order of PageSizeRepr::value, the same variant type, so
// read_page_size can move the result into it.
constexpr auto size_repr = yaml::untagged<std::variant<std::string, PageSize::Custom>>("PageSizeRepr", yaml::text,
                                                                                        &read_page_size_repr);

constexpr auto page_spec = yaml::record<PageSpec>("PageSpec", yaml::defaulted("size", &PageSpec::size, &read_page_size),
                                                  yaml::defaulted("orientation", &PageSpec::orientation, read_orientation),
                                                  yaml::defaulted("margin", &PageSpec::margin, &read_page_margin));

}  // namespace

// Covers the mapping form of a size; names are taken by yaml::text in size_repr.
yaml::Result<PageSize::Custom> read_page_size_repr(yaml::Input in) {
  // A sequence never fits the custom form.
  if (in.kind() != yaml::Kind::Mapping) return yaml::fail(in.invalid_type(custom_size.description()));
  return custom_size(in);
}

yaml::Result<PageSize> read_page_size(yaml::Input in) {
  return read_then(in, size_repr, [](auto written) { return PageSize::try_from(PageSizeRepr{std::move(written)}); });
}

yaml::Result<PageSpec> read_page_spec(yaml::Input in) { return page_spec(in); }

}  // namespace vornask::geometry
