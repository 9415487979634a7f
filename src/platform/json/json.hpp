// JSON text for everything the engine hands back: compact, keys of every
// object in ascending byte order, numbers printed exactly as the wire format
// wants them. Parsing of JSON input goes through nlohmann (see parse.hpp).
#pragma once

#include <concepts>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace vornask::platform::json {

struct Value;
using Array = std::vector<Value>;
// std::string orders by unsigned bytes, which is the wire order of keys.
using Object = std::map<std::string, Value, std::less<>>;

// A number that was a double in the engine is written with a fraction
// ("64.0"); whole counts are written as integers.
struct Value {
  std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double, std::string, Array, Object> v;

  Value() : v(nullptr) {}
  Value(std::nullptr_t) : v(nullptr) {}
  Value(bool b) : v(b) {}
  // Any integer type: signed ones as int64, unsigned ones as uint64.
  template <std::integral I>
    requires(!std::same_as<I, bool>)
  Value(I i) {
    if constexpr (std::is_signed_v<I>) {
      v = static_cast<std::int64_t>(i);
    } else {
      v = static_cast<std::uint64_t>(i);
    }
  }
  Value(double d) : v(d) {}
  Value(const char* s) : v(std::string(s)) {}
  Value(std::string s) : v(std::move(s)) {}
  Value(std::string_view s) : v(std::string(s)) {}
  Value(Array a) : v(std::move(a)) {}
  Value(Object o) : v(std::move(o)) {}
};

// Compact text of a value. Strings that are not valid UTF-8 are written with
// U+FFFD in place of each malformed sequence, so the text is always valid.
std::string write(const Value& value);
void write_to(std::string& out, const Value& value);

// A double as the wire writes it: shortest round trip, always with a fraction
// or an exponent ("64.0", "1e+16", "1.5e-7"); non-finite numbers as null.
std::string number_text(double d);

// The double with the shortest digits that read back as `f`, so a 32-bit
// value is written as its own digits (0.1f as 0.1, not 0.10000000149011612).
// Not-finite values stay not finite.
double shortest_double(float f);

// A string literal with its quotes and the wire's escapes.
void append_quoted(std::string& out, std::string_view utf8);

}  // namespace vornask::platform::json
