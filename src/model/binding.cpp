/*
 * Reads bindings and the conditions for visibility and marks from YAML. Constant record tables
 * name each key, the member it fills and the reader for its value, and the public functions apply
 * those tables to an input. The tables share the scope and `equals` readers, so a change to either
 * reaches every record that uses it.
 */
#include "model/binding.hpp"

#include <cmath>
#include <utility>

#include "model/read_fields.hpp"
#include "model/predicate.hpp"
#include "model/visibility.hpp"
#include "model/readers.hpp"

namespace vornask::model {
namespace {

namespace yaml = platform::yaml;

// The words stand in enumerator order, element then document, and the array is the only link given
// between the two; reorder both together.
constexpr auto scope_keyword = keywords<BindingScope>(binding_scope_keywords);

// Only `key` is required. The other members are optionals, so an omitted scope stays distinct from
// a written `element`.
constexpr auto binding_record = yaml::record<Binding>(
    "Binding", yaml::required("key", &Binding::key, yaml::text),
    yaml::optional("format", &Binding::format, yaml::text),
    yaml::optional("placeholder", &Binding::placeholder, yaml::text),
    yaml::optional("scope", &Binding::scope, read_binding_scope));

constexpr auto visible_record = yaml::record<VisibleBinding>(
    "VisibleBinding", yaml::required("key", &VisibleBinding::key, yaml::text),
    yaml::optional("equals", &VisibleBinding::equals, read_equals_value),
    yaml::optional("scope", &VisibleBinding::scope, read_binding_scope),
    yaml::optional("collapse", &VisibleBinding::collapse, yaml::boolean));

constexpr auto mark_record = yaml::record<MarkBinding>(
    "MarkBinding", yaml::required("key", &MarkBinding::key, yaml::text),
    yaml::optional("equals", &MarkBinding::equals, read_equals_value),
    yaml::optional("scope", &MarkBinding::scope, read_binding_scope));

constexpr auto binding_map = yaml::map(binding_record);

}  // namespace

yaml::Result<BindingScope> read_binding_scope(yaml::Input in) { return scope_keyword(in); }
yaml::Result<Binding> read_binding(yaml::Input in) { return binding_record(in); }
yaml::Result<BindingMap> read_binding_map(yaml::Input in) { return binding_map(in); }

yaml::Result<VisibleBinding> read_visible_binding(yaml::Input in) { return visible_record(in); }

// Chooses the stored type by the node's kind, not by its look: a string node holding 5 stays text
// and is not turned into a number. Unsigned and negative integers are taken through separate
// accessors, so neither passes through a floating-point value on the way.
yaml::Result<EqualsValue> read_equals_value(yaml::Input in) {
  const yaml::Node& node = in.node();
  switch (node.kind()) {
    case yaml::Kind::Bool:
      return EqualsValue{node.boolean()};
    case yaml::Kind::UInt:
      return EqualsValue{node.unsigned_value()};
    case yaml::Kind::NegInt:
      return EqualsValue{node.negative_value()};
    case yaml::Kind::Float:
      // A non-finite float would be JSON null, which no value equals.
      if (std::isfinite(node.float_value())) return EqualsValue{node.float_value()};
      // An infinity or NaN leaves the switch here and ends in the same failure as a kind without a
      // case.
      break;
    case yaml::Kind::String:
      return EqualsValue{std::string(node.text())};
    default:
      break;
  }
  return yaml::fail("`equals` must be a string, number, or boolean");
}

yaml::Result<MarkBinding> read_mark_binding(yaml::Input in) { return mark_record(in); }

}  // namespace vornask::model
