// Until the atom, container and character-grid builders are built, each of
// them skips its item: the callers then place nothing for it. The builders'
// own files replace this one whole; delete it when they land.
#include "layout/engine/ctx.hpp"

namespace vornask::layout {

std::optional<Atom> Ctx::rect_atom(const model::RectItem&, const Region&) { return std::nullopt; }
Atom Ctx::line_atom(const model::LineItem&, const Region&) { return Atom{}; }
std::optional<Atom> Ctx::image_atom_keyed(const model::ImageItem&, const Region&, std::string_view) {
  return std::nullopt;
}
std::optional<Atom> Ctx::qr_atom(const model::QrCodeItem&, const Region&) { return std::nullopt; }
std::optional<Atom> Ctx::list_atom(const model::ListItem&, const Region&) { return std::nullopt; }
std::optional<Atom> Ctx::checkbox_atom(const model::CheckboxItem&, const Region&) { return std::nullopt; }
std::optional<Atom> Ctx::ellipse_atom(const model::EllipseItem&, const Region&) { return std::nullopt; }
std::optional<Atom> Ctx::container_atom(const model::ContainerItem&, const Region&, std::uint32_t) {
  return std::nullopt;
}
std::optional<Atom> Ctx::char_grid_atom(const model::CharGridItem&, const Region&) { return std::nullopt; }

}  // namespace vornask::layout
