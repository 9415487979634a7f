// The texts of an item that interpolate keys, in the order every check
// visits them, with the path each is reported at.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "model/item.hpp"
#include "parse/interpolate.hpp"
#include "validate/paths.hpp"
#include "diagnostics/diagnostic.hpp"

namespace vornask::validate {

using Text = std::optional<std::string_view>;

inline Text link_url(const std::optional<model::Link>& link) {
  return link ? Text(link->url) : std::nullopt;
}

// Each key segment of the text, in order.
template <class F>
void for_each_key(Text text, F&& f) {
  if (!text) return;
  parse::for_each_key_in(*text, [&](std::string_view name, std::optional<std::string_view> format) {
    parse::Key key{std::string(name), format ? std::optional<std::string>(*format) : std::nullopt};
    f(key);
  });
}

// A text item's `text` and link URL at its path, then for each span:
// `on_span` and the span's text and link URL at the span's path.
template <class OnText, class OnSpan>
void for_each_text_surface(const model::TextItem& item, const std::string& path, OnText&& on_text,
                           OnSpan&& on_span) {
  on_text(Text(item.text), path);
  on_text(link_url(item.link), path);
  for (std::size_t j = 0; j < item.spans.size(); ++j) {
    const auto& span = item.spans[j];
    const std::string span_path = indexed(joined(path, ".spans"), j);
    on_span(span, span_path);
    on_text(Text(span.text), span_path);
    on_text(link_url(span.link), span_path);
  }
}

// A table's column labels at the column paths, then its header group
// labels at theirs.
template <class F>
void for_each_table_label(const model::TableItem& table, const std::string& path, F&& f) {
  for (std::size_t j = 0; j < table.columns.size(); ++j) {
    f(Text(table.columns[j].label), indexed(joined(path, ".columns"), j));
  }
  for (std::size_t j = 0; j < table.header_groups.size(); ++j) {
    f(Text(table.header_groups[j].label), indexed(joined(path, ".headerGroups"), j));
  }
}

// The bindings and interpolating texts of text, image, QR code and
// character-grid items, in checking order: `on_binding(binding, path,
// full)`, where `full` is false for an image's `data` (checked by its key
// alone), and `on_text(text, declarations, path)`.
template <class OnBinding, class OnText>
void for_each_bound_part(const model::Item& item, const std::string& path, OnBinding&& on_binding,
                         OnText&& on_text) {
  item.visit([&](const auto& r) {
        using R = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<R, model::TextItem>) {
          if (r.data) on_binding(*r.data, path, true);
          for_each_text_surface(
              r, path, [&](Text text, const std::string& at) { on_text(text, &r.bindings, at); },
              [&](const model::Span& span, const std::string& at) {
                if (span.data) on_binding(*span.data, at, true);
              });
        } else if constexpr (std::is_same_v<R, model::ImageItem>) {
          if (r.data) on_binding(*r.data, path, false);
          on_text(link_url(r.link), &r.bindings, path);
        } else if constexpr (std::is_same_v<R, model::QrCodeItem> ||
                             std::is_same_v<R, model::CharGridItem>) {
          if (r.data) on_binding(*r.data, path, true);
          on_text(Text(r.text), &r.bindings, path);
        }
      });
}

// Every interpolating text of the item, absent ones left out.
std::vector<std::string_view> interpolated_strings(const model::Item& item);

// `interpolation_key_charset` for each brace group of the text that looks
// like a key but prints literally.
void check_suspect_keys(std::string_view text, std::string_view path, diagnostics::Diagnostics& out);

}  // namespace vornask::validate
