#pragma once
// Preparation: every image the template and its params refer to is loaded,
// under the host's policy, into the request's asset store before layout.
// Layout finds each image again through the same key functions.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "diagnostics/diagnostic.hpp"
#include "image/asset.hpp"
#include "image/files.hpp"
#include "model/items.hpp"
#include "model/template.hpp"
#include "parse/params.hpp"

namespace vornask::image {

struct Prepared {
  AssetStore store;
  diagnostics::Diagnostics diagnostics;
};

// Images of table columns and of items in repeat cells, cards and table
// cells, per request; the rest are skipped with one warning.
inline constexpr std::size_t max_element_images = 10'000;

// File paths resolve under `assets_dir`; without one, a file path source is
// refused with `assets_root_missing`.
Prepared prepare_assets(const model::Template& tmpl, const parse::Value& params, const AssetPolicy& policy,
                        const std::optional<std::filesystem::path>& assets_dir);

// The same, with file paths looked up among `files`.
Prepared prepare_assets_injected(const model::Template& tmpl, const parse::Value& params, const AssetPolicy& policy,
                                 const InjectedFiles& files);

// The element of a repeat, repeat flow or table that an item is laid out for.
struct ElementRef {
  std::string_view array_key;
  std::size_t index;
};

namespace prepare {

// The key of an image item's image: "file:" and the path as written, or
// "inline:" and 16 hex digits of the SHA-256 of a data URI or SVG markup;
// for a params-bound image "dyn:" and the key, or within an element whose
// data the binding reads, that element's `cell_asset_key`.
std::string asset_key(const model::ImageItem& item, std::optional<ElementRef> element = {});

}  // namespace prepare

// "dyn:{array_key}[{row}].{binding_key}": the image bound in one element.
std::string cell_asset_key(std::string_view array_key, std::size_t row, std::string_view binding_key);

}  // namespace vornask::image
