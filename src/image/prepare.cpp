/*
 * Walks the template and fills the asset store, one entry per key, collecting findings with the
 * path of the item or column they concern. A fixed source goes from prepare_image() straight to
 * load_keyed(); a params-bound one first passes allowed_at_all() and bound(), which apply the
 * policy lists and the element cap. load_keyed() then loads a key or repeats its earlier failure.
 * The keys used here must equal those that asset_key() and cell_asset_key() give a later lookup,
 * or a loaded image is not found.
 */
#include "image/prepare.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <span>

#include "image/load.hpp"
#include "image/source.hpp"
#include "model/walk.hpp"
#include "platform/crypto/sha256.hpp"

namespace vornask::image {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;
using diagnostics::Diagnostics;
using platform::json::Array;
using platform::json::Value;

// An absent id is on no list, so such an image is never denied by id and its inline data is never
// allowed.
bool listed(const std::vector<std::string>& list, const std::optional<std::string>& id) {
  return id && std::ranges::find(list, *id) != list.end();
}

// Whose params-bound image this is, for the policy lists and its messages.
struct Owner {
  // Both references borrow from the walk, so an Owner must not outlive the call that builds it.
  const std::optional<std::string>& id;
  std::string_view noun;  // "item" or "column"
  const std::string& path;

  std::string scope() const { return id ? " for " + std::string(noun) + " `" + *id + "`" : std::string(); }
};

class Preparer {
 public:
  Preparer(const Value& params, const AssetPolicy& policy, const Files* files)
      : params_(params), policy_(policy), loader_(policy, files) {}

  // Callable on an rvalue only, because it moves the store and the findings out and leaves the
  // Preparer spent.
  Prepared run(const model::Template& tmpl) && {
    model::walk_template(tmpl, [&](const model::Item& item, const std::string& path,
                                   std::optional<std::string_view> element) {
      if (const auto* image = item.get_if<model::ImageItem>()) {
        prepare_image(*image, path, element);
      } else if (const auto* table = item.get_if<model::TableItem>()) {
        for (std::size_t j = 0; j < table->columns.size(); ++j) {
          prepare_column(*table, table->columns[j], path + ".columns[" + std::to_string(j) + "]");
        }
      }
    });
    return {std::move(builder_).build(), std::move(out_)};
  }

 private:
  void prepare_image(const model::ImageItem& item, const std::string& path, std::optional<std::string_view> element) {
    if (item.src) {
      load_keyed(prepare::asset_key(item), *item.src, Origin::template_, path);
      return;
    }
    if (!item.data) {
      push(Diagnostic::new_(DiagnosticCode::empty_image_item), path);
      return;
    }
    const Owner owner{item.id, "item", path};
    // Asked before any value is looked up, so a denied item gives one finding here however many
    // elements it repeats over.
    if (!allowed_at_all(owner)) return;
    const model::Binding& binding = *item.data;
    // A document-scoped binding inside a repeat has one value for all elements, so it is loaded
    // once under a plain key and does not count towards the element cap.
    if (!element || binding.scope == model::BindingScope::document) {
      bound(prepare::asset_key(item), parse::resolve_path(params_, binding.key), owner, false);
      return;
    }
    each_element(*element, [&](std::size_t i, const Value& value) {
      bound(prepare::asset_key(item, ElementRef{*element, i}), parse::resolve_path(value, binding.key), owner, true);
    });
  }

  void prepare_column(const model::TableItem& table, const model::Column& column, const std::string& path) {
    if (column.type != model::ColumnType::image || !column.data || column.cell) return;
    const Owner owner{column.id, "column", path};
    if (!allowed_at_all(owner)) return;
    const model::Binding& binding = *column.data;
    if (binding.scope == model::BindingScope::document) {
      bound("dyn:" + binding.key, parse::resolve_path(params_, binding.key), owner, false);
      return;
    }
    each_element(table.data.key, [&](std::size_t i, const Value& row) {
      bound(cell_asset_key(table.data.key, i, binding.key), parse::resolve_path(row, binding.key), owner, true);
    });
  }

  template <class F>
  void each_element(std::string_view array_key, F&& f) {
    const Value* found = parse::resolve_path(params_, array_key);
    const auto* array = found != nullptr ? std::get_if<Array>(&found->v) : nullptr;
    if (array == nullptr) return;  // layout reports a missing or non-array value
    for (std::size_t i = 0; i < array->size(); ++i) f(i, (*array)[i]);
  }

  // The deny list refuses every params-bound image of its ids.
  bool allowed_at_all(const Owner& owner) {
    if (!listed(policy_.deny, owner.id)) return true;
    push(Diagnostic::new_(DiagnosticCode::dynamic_image_denied).arg("scope", owner.scope()), owner.path);
    return false;
  }

  void bound(std::string key, const Value* value, const Owner& owner, bool per_element) {
    if (value == nullptr || std::holds_alternative<std::nullptr_t>(value->v)) return;  // nothing bound
    const auto* text = std::get_if<std::string>(&value->v);
    if (text == nullptr) {
      push(Diagnostic::new_(DiagnosticCode::invalid_image_data)
               .arg("detail", "the params value for image `" + key + "` is not a text naming an image"),
           owner.path);
      return;
    }
    // A key already stored is passed over before the count, so two columns bound to the same field
    // of a row take up one element image, not two.
    if (text->empty() || builder_.contains(key)) return;
    if (per_element) {
      if (element_images_ == max_element_images) {
        if (!capped_) push(Diagnostic::new_(DiagnosticCode::cell_image_assets_capped).arg("max", max_element_images), owner.path);
        capped_ = true;
        return;
      }
      // Counted ahead of the inline check and the load, so refused and broken images use up the
      // cap too.
      ++element_images_;
    }
    const SourceKind kind = classify(*text).kind;
    const bool inline_content = kind == SourceKind::data_uri || kind == SourceKind::svg_markup;
    // Inline content needs its owner's id on the allow list and bundled_only off. File paths pass
    // on to the loader, and so do remote URLs, which it refuses.
    if (inline_content && (policy_.bundled_only || !listed(policy_.allow, owner.id))) {
      // One finding per path: a column with 500 rows of refused data URIs is reported once.
      if (denied_inline_.insert(owner.path).second) {
        push(Diagnostic::new_(DiagnosticCode::dynamic_image_denied).arg("scope", owner.scope()), owner.path);
      }
      return;
    }
    load_keyed(std::move(key), *text, Origin::params, owner.path);
  }

  // A key loads once; a key that failed repeats its findings for each item.
  void load_keyed(std::string key, std::string_view source, Origin origin, const std::string& path) {
    if (builder_.contains(key)) return;
    if (const auto failed = failed_.find(key); failed != failed_.end()) {
      // Copied rather than moved, since the stored findings serve the next item with this key;
      // they were saved before a path was added, so each item gets its own.
      for (Diagnostic d : failed->second) push(std::move(d), path);
      return;
    }
    Diagnostics found;
    if (auto asset = loader_.load(source, origin, found)) {
      builder_.add(key, std::move(asset));
    } else {
      // Must come before the loop below, which moves the findings out of the list.
      failed_.emplace(key, found.items);
    }
    for (Diagnostic& d : found.items) push(std::move(d), path);
  }

  void push(Diagnostic d, const std::string& path) { out_.push(std::move(d).with_path(path)); }

  const Value& params_;
  const AssetPolicy& policy_;
  Loader loader_;
  AssetStore::Builder builder_;
  Diagnostics out_;
  std::map<std::string, std::vector<Diagnostic>, std::less<>> failed_;
  std::set<std::string> denied_inline_;  // paths already told
  std::size_t element_images_ = 0;
  bool capped_ = false;
};

}  // namespace

Prepared prepare_assets(const model::Template& tmpl, const parse::Value& params, const AssetPolicy& policy,
                        const std::optional<std::filesystem::path>& assets_dir) {
  if (!assets_dir) return Preparer(params, policy, nullptr).run(tmpl);
  // Declared first so that it outlives the Preparer, which holds a pointer to it.
  const DirectoryFiles files(*assets_dir);
  return Preparer(params, policy, &files).run(tmpl);
}

Prepared prepare_assets_injected(const model::Template& tmpl, const parse::Value& params, const AssetPolicy& policy,
                                 const InjectedFiles& files) {
  const MapFiles map(files);
  return Preparer(params, policy, &map).run(tmpl);
}

namespace prepare {

std::string asset_key(const model::ImageItem& item, std::optional<ElementRef> element) {
  if (item.src) {
    const SourceKind kind = classify(*item.src).kind;
    if (kind == SourceKind::data_uri || kind == SourceKind::svg_markup) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(item.src->data());
      // The text is hashed as written, untrimmed, so the same markup with an extra blank in front
      // gets another key.
      return "inline:" + platform::crypto::sha256_hex({bytes, item.src->size()}).substr(0, 16);
    }
    return "file:" + *item.src;
  }
  if (!item.data) return {};
  // This has to make the same choice as prepare_image(), or an image is stored under one key and
  // sought under another.
  if (element && item.data->scope != model::BindingScope::document) {
    return cell_asset_key(element->array_key, element->index, item.data->key);
  }
  return "dyn:" + item.data->key;
}

}  // namespace prepare

std::string cell_asset_key(std::string_view array_key, std::size_t row, std::string_view binding_key) {
  // Array "people", row 2 and key "photo" give "dyn:people[2].photo"; rows count from 0.
  return "dyn:" + std::string(array_key) + "[" + std::to_string(row) + "]." + std::string(binding_key);
}

}  // namespace vornask::image
