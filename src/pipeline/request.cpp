/*
 * Turns the request JSON into a Request while the text is being read, without building a tree.
 * json::read calls the reader's event methods; a small state machine decides where a value goes,
 * the shape of the current key decides whether it fits, and the value is written straight into the
 * record. The object form picks the key by name and the array form by position, after which both
 * share the same storing code. Request::parse runs the reader first and checks list sizes and the
 * scale range afterwards.
 */
#include "pipeline/request.hpp"

#include <array>
#include <bitset>
#include <cmath>
#include <cstdint>
#include <utility>

#include "pipeline/fs.hpp"
#include "platform/base/quote.hpp"
#include "platform/json/json.hpp"
#include "platform/json/parse.hpp"
#include "platform/yaml/error.hpp"

namespace vornask::pipeline {

namespace {

namespace json = platform::json;

// The numeric values index `fields` and are the positions of the array form, so an entry added or
// moved here has to be added or moved there too.
enum class Key : std::uint8_t {
  template_,
  definitions,
  params,
  lang,
  fontDirs,
  localeDirs,
  assetsDir,
  assetMode,
  allowDynamicImage,
  denyDynamicImage,
  scale,
  pageIndex,
};

// Doubles as the index into the table in expected_of, whose entries follow this order.
enum class Shape : std::uint8_t { text, optional_text, optional_path, list, number, index };

struct Field {
  std::string_view name;
  Shape shape;
};

// The keys in their declared order, which is also the order of the array form.
constexpr std::array<Field, 12> fields = {{
    {"template", Shape::text},
    {"definitions", Shape::optional_text},
    {"params", Shape::optional_text},
    {"lang", Shape::optional_text},
    {"fontDirs", Shape::list},
    {"localeDirs", Shape::list},
    {"assetsDir", Shape::optional_path},
    {"assetMode", Shape::optional_text},
    {"allowDynamicImage", Shape::list},
    {"denyDynamicImage", Shape::list},
    {"scale", Shape::number},
    {"pageIndex", Shape::index},
}};

Shape shape_of(Key key) { return fields[static_cast<std::size_t>(key)].shape; }

// What a refusal says it expected, by shape.
std::string_view expected_of(Shape shape) {
  constexpr std::array<std::string_view, 6> expected = {"a string", "a string", "a string",
                                                        "a sequence", "f64",      "usize"};
  return expected[static_cast<std::size_t>(shape)];
}

constexpr std::array<std::string_view, fields.size()> field_names = [] {
  std::array<std::string_view, fields.size()> names{};
  for (std::size_t i = 0; i < fields.size(); ++i) {
    names[i] = fields[i].name;
  }
  return names;
}();

// Reads the request's events straight into the record; no value nests
// deeper than a list of strings, so nothing else is ever held.
class RequestReader final : public json::Events {
 public:
  explicit RequestReader(Request& request) : r_(request) {}

  // In these event methods an empty Outcome means go on and a filled one carries the error. Null
  // clears an optional key but is refused for `template` and the lists. In the array form it holds
  // a place: ["t", null, null, "en"] counts elements 0 to 2 and stores "en" in `lang`, element 3.
  Outcome null_value() override {
    return with_place("null", [&](Shape shape) -> Outcome {
      switch (shape) {
        case Shape::optional_text:
          text_field(current_) = std::nullopt;
          return value_done();
        case Shape::optional_path:
          r_.assetsDir = std::nullopt;
          return value_done();
        case Shape::number:
          r_.scale = std::nullopt;
          return value_done();
        case Shape::index:
          r_.pageIndex = std::nullopt;
          return value_done();
        default:
          return refuse(Place::field, "null");
      }
    });
  }

  // No shape takes a boolean; the place is still looked up so that the error names what was
  // expected there.
  Outcome boolean(bool v) override {
    std::string found = std::string("boolean `") + (v ? "true" : "false") + "`";
    return with_place(found, [&](Shape) { return refuse(Place::field, found); });
  }

  Outcome integer(std::int64_t v) override {
    // "-0" is read as the integer 0 but is the number minus zero, not a count.
    if (v == 0) {
      return number(-0.0);
    }
    // No index is offered, so -3 is refused for `pageIndex`; for `scale` it is stored and then
    // fails the range check in parse.
    return take_number("integer `" + std::to_string(v) + "`", static_cast<double>(v), std::nullopt, true);
  }

  // Offers the value both ways and lets the shape pick: 2 becomes 2.0 for `scale` and index 2 for
  // `pageIndex`. A 2.0 arrives in number() without an index and is refused for `pageIndex`.
  Outcome unsigned_integer(std::uint64_t v) override {
    return take_number("integer `" + std::to_string(v) + "`", static_cast<double>(v), static_cast<std::size_t>(v),
                       false);
  }

  Outcome number(double v) override {
    return take_number("floating point `" + json::number_text(v) + "`", v, std::nullopt, false);
  }

  Outcome string(std::string&& v) override {
    auto place = where();
    if (!place) return std::move(place.error());
    if (*place == Place::list_element) {
      list_push(std::move(v));
      return std::nullopt;
    }
    if (*place == Place::field) {
      Shape shape = shape_of(current_);
      if (shape == Shape::text) {
        r_.template_ = std::move(v);
        return value_done();
      }
      if (shape == Shape::optional_text) {
        text_field(current_) = std::move(v);
        return value_done();
      }
      if (shape == Shape::optional_path) {
        r_.assetsDir = std::filesystem::path(std::move(v));
        return value_done();
      }
    }
    // Reached at the top and for the list, number and index shapes; the branches that move `v`
    // have returned, so its text is still whole.
    return refuse(*place, "string \"" + v + "\"");
  }

  Outcome begin_object() override {
    auto place = where();
    if (!place) return std::move(place.error());
    if (*place == Place::top) {
      state_ = State::object_key;
      return std::nullopt;
    }
    return refuse(*place, "map");
  }

  // A key counts as seen as soon as its name is read, so a second `lang` is an error even when the
  // first was null.
  Outcome key(std::string&& name) override {
    std::size_t index = 0;
    while (index < fields.size() && fields[index].name != name) {
      ++index;
    }
    if (index == fields.size()) {
      return error_here(platform::yaml::unknown_field(name, field_names));
    }
    if (seen_.test(index)) {
      return error_here(platform::yaml::duplicate_field(name));
    }
    seen_.set(index);
    current_ = static_cast<Key>(index);
    state_ = State::object_value;
    return std::nullopt;
  }

  Outcome end_object() override {
    if (!seen_.test(static_cast<std::size_t>(Key::template_))) {
      return error_here(platform::yaml::missing_field("template"));
    }
    state_ = State::done;
    return std::nullopt;
  }

  Outcome begin_array() override {
    auto place = where();
    if (!place) return std::move(place.error());
    if (*place == Place::top) {
      state_ = State::array_value;
      return std::nullopt;
    }
    if (*place == Place::field && shape_of(current_) == Shape::list) {
      // A list can open inside either form, so the enclosing state is kept for end_array to return
      // to.
      list_parent_ = state_;
      state_ = State::list;
      return std::nullopt;
    }
    return refuse(*place, "sequence");
  }

  Outcome end_array() override {
    if (state_ == State::list) {
      // Restored before value_done, which reads the state: in an object the next key is due, in an
      // array the whole list counts as one element.
      state_ = list_parent_;
      return value_done();
    }
    // The array form ends; its element 0, `template`, is required.
    if (elements_ == 0) {
      return error_here(platform::yaml::invalid_length(0, "struct Request with 12 elements"));
    }
    // A shorter array is complete: ["t"] leaves the other keys at their defaults.
    state_ = State::done;
    return std::nullopt;
  }

 private:
  enum class State : std::uint8_t { top, object_key, object_value, array_value, list, done };
  // Where the next value goes.
  enum class Place : std::uint8_t { top, field, list_element };

  // For the array form this also selects the key of the element; a value
  // past the twelfth is refused.
  std::expected<Place, json::ReadError> where() {
    switch (state_) {
      case State::top:
        return Place::top;
      case State::list:
        return Place::list_element;
      case State::object_value:
        return Place::field;
      case State::array_value:
        if (elements_ >= fields.size()) {
          return std::unexpected(error_at_next_token("trailing characters"));
        }
        // The key is set here, so in the array form shape_of(current_) is right only after this
        // call.
        current_ = static_cast<Key>(elements_);
        return Place::field;
      default:
        return std::unexpected(error_here("unexpected value"));
    }
  }

  // Runs `take` with the shape of the current key when the value stands for
  // a key; refuses it anywhere else.
  template <class F>
  Outcome with_place(const std::string& found, F&& take) {
    auto place = where();
    if (!place) return std::move(place.error());
    if (*place != Place::field) return refuse(*place, found);
    return take(shape_of(current_));
  }

  // `scale` takes any number; `pageIndex` a whole number of zero or more.
  Outcome take_number(const std::string& found, double value, std::optional<std::size_t> index, bool negative) {
    return with_place(found, [&](Shape shape) -> Outcome {
      if (shape == Shape::number) {
        r_.scale = value;
        return value_done();
      }
      if (shape == Shape::index && index) {
        r_.pageIndex = *index;
        return value_done();
      }
      // A negative whole number has the right type but a value out of range, so it gets the
      // invalid-value error instead of the type mismatch below.
      if (shape == Shape::index && negative) {
        return error_here(platform::yaml::invalid_value(found, expected_of(Shape::index)));
      }
      return refuse(Place::field, found);
    });
  }

  // Only a field consults current_: at the top no key has been chosen yet, and a list's element
  // expects something other than the list itself.
  Outcome refuse(Place place, const std::string& found) const {
    std::string_view expected = place == Place::top            ? std::string_view("struct Request")
                                : place == Place::list_element ? std::string_view("a string")
                                                               : expected_of(shape_of(current_));
    return error_here(platform::yaml::invalid_type(found, expected));
  }

  // Ends the value of one key: the object form waits for the next key, the array form moves to the
  // next position. List elements do not pass through here.
  Outcome value_done() {
    if (state_ == State::object_value) {
      state_ = State::object_key;
    } else if (state_ == State::array_value) {
      ++elements_;
    }
    return std::nullopt;
  }

  // The default stands for `assetMode`. Callers pass only keys of the optional_text shape, so
  // another such key needs its own case or it would overwrite that field.
  std::optional<std::string>& text_field(Key key) {
    switch (key) {
      case Key::definitions:
        return r_.definitions;
      case Key::params:
        return r_.params;
      case Key::lang:
        return r_.lang;
      default:
        return r_.assetMode;
    }
  }

  // The default stands for `denyDynamicImage`, so a new list key needs its own case. current_ is
  // still the list's key, as no element changes it.
  void list_push(std::string&& v) {
    switch (current_) {
      case Key::fontDirs:
        r_.fontDirs.emplace_back(std::move(v));
        break;
      case Key::localeDirs:
        r_.localeDirs.emplace_back(std::move(v));
        break;
      case Key::allowDynamicImage:
        r_.allowDynamicImage.push_back(std::move(v));
        break;
      default:
        r_.denyDynamicImage.push_back(std::move(v));
        break;
    }
  }

  Request& r_;
  State state_ = State::top;
  State list_parent_ = State::object_value;
  Key current_ = Key::template_;
  // Used by the object form only; positions in the array form cannot repeat.
  std::bitset<fields.size()> seen_;
  std::size_t elements_ = 0;
};

// Gives the refusal text, or nothing when the list fits: 256 entries pass, 257 do not.
std::optional<std::string> over_list_cap(std::string_view key, std::size_t entries) {
  if (entries <= Request::list_cap) {
    return std::nullopt;
  }
  return platform::ticked(key) + " has " + std::to_string(entries) + " entries, over the " +
         std::to_string(Request::list_cap) + "-entry cap";
}

InvalidRequest invalid(std::string message) { return InvalidRequest{std::move(message)}; }

}  // namespace

// The reader writes into `request` through a reference, so a failed read can leave it half filled;
// it is then dropped and only the error returned.
std::expected<Request, InvalidRequest> Request::parse(std::string_view text) {
  Request request;
  RequestReader reader(request);
  if (auto read = json::read(text, reader); !read) {
    return std::unexpected(invalid(read.error().message()));
  }
  if (auto m = over_list_cap("allowDynamicImage", request.allowDynamicImage.size())) {
    return std::unexpected(invalid(std::move(*m)));
  }
  if (auto m = over_list_cap("denyDynamicImage", request.denyDynamicImage.size())) {
    return std::unexpected(invalid(std::move(*m)));
  }
  // An absent scale passes. 10 is accepted; 0, negative numbers, infinities and NaN are not.
  if (request.scale && !(std::isfinite(*request.scale) && *request.scale > 0.0 && *request.scale <= scale_max)) {
    return std::unexpected(invalid("`scale` must be finite and within 0 < scale <= 10"));
  }
  return request;
}

// The view points into this request's own `params` and ends when that field is reset or the
// request goes away. An empty string counts as given.
std::expected<std::string_view, InvalidRequest> Request::require_params() const {
  if (!params) {
    return std::unexpected(invalid("`params` is required to lay out"));
  }
  return std::string_view(*params);
}

std::vector<std::filesystem::path> Request::font_dirs() const { return pipeline::resolve_font_dirs(fontDirs); }

std::vector<std::filesystem::path> Request::locale_dirs() const {
  return pipeline::resolve_locale_dir(localeDirs);
}

// A missing `assetMode` means the same as "open"; the comparison is exact, case included.
std::expected<image::AssetPolicy, InvalidRequest> Request::asset_policy() const {
  bool bundled_only = false;
  if (assetMode && *assetMode == "bundled-only") {
    bundled_only = true;
  } else if (assetMode && *assetMode != "open") {
    return std::unexpected(invalid("`assetMode` must be \"open\" or \"bundled-only\""));
  }
  image::AssetPolicy policy;
  policy.allow = allowDynamicImage;
  policy.deny = denyDynamicImage;
  policy.bundled_only = bundled_only;
  return policy;
}

}  // namespace vornask::pipeline
