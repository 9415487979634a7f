// The path to the node a walk is visiting, spelled the way located parse
// errors name it: keys joined by ".", an element as "[i]" after its key.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vornask::parse {

class Trail {
 public:
  void push_key(std::string_view key) { steps_.emplace_back(key); }
  void push_index(std::size_t index) { steps_.emplace_back(index); }
  void pop() { steps_.pop_back(); }
  std::size_t size() const { return steps_.size(); }

  std::string spell() const { return spell_to(steps_.size()); }
  // The first `n` steps; `n` never exceeds size().
  std::string spell_to(std::size_t n) const;

 private:
  // A key step borrows the key text from the value being walked.
  using Step = std::variant<std::string_view, std::size_t>;
  std::vector<Step> steps_;
};

}  // namespace vornask::parse
