// A hardened streaming XML reader over expat. Nothing is ever loaded from
// outside the document: external and parameter entities are refused where
// they are declared, as are entities that refer to other entities (the
// exponential "billion laughs" form), and expat's amplification guard is set
// tight for the rest.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vornask::platform::expat {

// A name after namespace processing: `ns` is empty for an unqualified name.
struct Name {
  std::string_view ns, local;
};

struct Attribute {
  Name name;
  std::string_view value;
};

struct Error {
  std::string message;
  std::uint64_t line = 0, column = 0;  // from 1
};

// Events of one parse. A returned reason stops the parse at once and
// becomes its error.
class Handler {
 public:
  virtual std::optional<std::string> start_element(Name name, std::span<const Attribute> attributes) = 0;
  virtual void end_element(Name name) = 0;

 protected:
  ~Handler() = default;
};

std::expected<void, Error> parse(std::span<const std::uint8_t> document, Handler& handler);

}  // namespace vornask::platform::expat
