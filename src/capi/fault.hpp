// Internal faults: an invariant that does not hold is thrown as an
// `InternalFault` and caught by the guard at the library boundary.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vornask::capi {

class InternalFault : public std::logic_error {
 public:
  InternalFault(const std::string& what, std::source_location where) : std::logic_error(what), where_(where) {}
  const std::source_location& where() const { return where_; }

 private:
  std::source_location where_;
};

[[noreturn]] void internal_fault(std::string_view what,
                                 std::source_location where = std::source_location::current());

inline void check_invariant(bool holds, std::string_view what,
                            std::source_location where = std::source_location::current()) {
  if (!holds) {
    internal_fault(what, where);
  }
}

}  // namespace vornask::capi
