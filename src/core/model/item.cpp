#include "core/model/item.hpp"

namespace vornask::core::template_ {
namespace {

// Every kind has `id` and `visible`; the table sits behind its pointer.
template <class T>
const T& record(const T& r) {
  return r;
}
template <class T>
const T& record(const Owned<T>& r) {
  return *r;
}

}  // namespace

const std::optional<std::string>& Item::id() const {
  return std::visit([](const auto& r) -> const std::optional<std::string>& { return record(r).id; }, value);
}

const std::optional<visibility::VisibleBinding>& Item::visible() const {
  return std::visit(
      [](const auto& r) -> const std::optional<visibility::VisibleBinding>& { return record(r).visible; }, value);
}

}  // namespace vornask::core::template_
