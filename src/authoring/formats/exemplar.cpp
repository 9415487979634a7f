#include "authoring/formats/exemplar.hpp"

namespace vornask::authoring::formats::exemplar {

std::vector<platform::json::Value> values(FieldType type) {
  using platform::json::Value;
  switch (type) {
    case FieldType::number: return {Value(number)};
    case FieldType::currency: return {Value(money)};
    case FieldType::datetime:
    case FieldType::date: return {Value(instant)};
    // One value for the singular unit word, one for the plural.
    case FieldType::quantity: return {Value(1), Value(12345)};
    case FieldType::percentage: return {Value(0.1234)};
    case FieldType::string:
    case FieldType::boolean:
    case FieldType::image: break;
  }
  return {};
}

}  // namespace vornask::authoring::formats::exemplar
