/*
 * Turns findings into a JSON tree, list to item to argument, and leaves the text form to the
 * platform's writer. Optional members that are not set are left out, not written as null.
 */
#include "diagnostics/json.hpp"

namespace vornask::diagnostics {
namespace {

namespace json = platform::json;

json::Value arg_json(const ArgValue& a) {
  // Each alternative is passed on in its own type, so a number or boolean argument does not become
  // its rendered text.
  return std::visit([](const auto& v) { return json::Value(v); }, a.form());
}

}  // namespace

json::Value to_json_value(const Diagnostic& d) {
  json::Object item;
  if (!d.args.empty()) {
    json::Object args;
    for (const auto& [name, value] : d.args) args.emplace(name, arg_json(value));
    item.emplace("args", std::move(args));
  }
  item.emplace("category", as_str(d.category));
  item.emplace("code", d.code.as_str());
  item.emplace("message", d.message);
  if (d.origin) item.emplace("origin", *d.origin);
  if (d.path) item.emplace("path", *d.path);
  item.emplace("severity", as_str(d.severity));
  return item;
}

json::Value to_json_value(const Diagnostics& list) {
  json::Array items;
  items.reserve(list.items.size());
  for (const auto& d : list.items) items.push_back(to_json_value(d));
  json::Object root;
  // Added for an empty list too, so hosts find an "items" array in either case.
  root.emplace("items", std::move(items));
  return root;
}

std::string to_json(const Diagnostics& list) { return json::write(to_json_value(list)); }

}  // namespace vornask::diagnostics
