// The input cap is the same for every entry: exactly 16,777,216 bytes pass,
// one more byte is refused before any YAML is read.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "parse/definitions/definitions.hpp"
#include "parse/params.hpp"
#include "parse/parse.hpp"

namespace vornask::parse {
namespace {

template <class F>
std::function<std::string(const std::string&)> refusal_of(F entry) {
  return [entry](const std::string& text) {
    auto r = entry(text);
    return r ? std::string("<ok>") : r.error().to_string();
  };
}

TEST(InputCap, EveryEntryTakesExactlySixteenMebibytes) {
  const struct {
    const char* what;
    std::string valid;
    std::function<std::string(const std::string&)> refusal;
  } entries[] = {
      {"template", "sections: {body: {type: flow}}\n", refusal_of(parse_template_checked)},
      {"definitions", "type: object\n", refusal_of(parse_definitions)},
      {"params", "{}", refusal_of(parse_params)},
  };
  for (const auto& e : entries) {
    std::string text = e.valid;
    text.resize(16'777'216, ' ');
    EXPECT_EQ(e.refusal(text), "<ok>") << e.what;
    text += ' ';
    EXPECT_EQ(e.refusal(text), std::string(e.what) + " is 16777217 bytes, over the 16777216-byte input cap");
  }
}

}  // namespace
}  // namespace vornask::parse
