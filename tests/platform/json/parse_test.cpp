#include "platform/json/parse.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vornask::platform::json {
namespace {

// Logs every event; stops with an error at the event named `stop_at`.
class Recorder final : public Events {
 public:
  std::string log;
  std::string stop_at;
  bool at_next_token = false;

  Outcome null_value() override { return note("null"); }
  Outcome boolean(bool v) override { return note(v ? "true" : "false"); }
  Outcome integer(std::int64_t v) override { return note("i" + std::to_string(v)); }
  Outcome unsigned_integer(std::uint64_t v) override { return note("u" + std::to_string(v)); }
  Outcome number(double v) override { return note("d" + std::to_string(v)); }
  Outcome string(std::string&& v) override { return note("s:" + v); }
  Outcome begin_object() override { return note("{"); }
  Outcome key(std::string&& name) override { return note("k:" + name); }
  Outcome end_object() override { return note("}"); }
  Outcome begin_array() override { return note("["); }
  Outcome end_array() override { return note("]"); }

 private:
  Outcome note(const std::string& event) {
    log += event + " ";
    if (event == stop_at) {
      return at_next_token ? error_at_next_token("stopped") : error_here("stopped");
    }
    return std::nullopt;
  }
};

std::string stopped_at(const std::string& text, const std::string& event, bool next_token = false) {
  Recorder r;
  r.stop_at = event;
  r.at_next_token = next_token;
  auto result = read(text, r);
  return result ? "read through" : result.error().message();
}

TEST(JsonEvents, DeliversEveryValueInDocumentOrder) {
  Recorder r;
  ASSERT_TRUE(read(R"( {"a": [1, -2, 2.5, true, null, "x\u00e9"], "b": {}} )", r));
  EXPECT_EQ(r.log, "{ k:a [ u1 i-2 d2.500000 true null s:x\xc3\xa9 ] k:b { } } ");
}

TEST(JsonEvents, HandlerErrorsArePlacedWhereTheReaderStands) {
  EXPECT_EQ(stopped_at(R"({"key": 1})", "k:key"), "stopped at line 1 column 6");
  EXPECT_EQ(stopped_at("{\n  \"a\":\n  12345}", "u12345"), "stopped at line 3 column 7");
  EXPECT_EQ(stopped_at("[1,2]", "u1"), "stopped at line 1 column 2");
  EXPECT_EQ(stopped_at("[1,2]", "]"), "stopped at line 1 column 5");
  EXPECT_EQ(stopped_at("{}", "}"), "stopped at line 1 column 2");
  // The next token is the first byte after the last complete value, past blanks and a comma.
  EXPECT_EQ(stopped_at(R"(["a" ,  "b"])", "s:b", true), "stopped at line 1 column 9");
}

TEST(JsonEvents, SyntaxErrorsAndTrailingCharacters) {
  Recorder r;
  auto bad = read("{\"a\": tru}", r);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().position.line, 1u);
  EXPECT_EQ(bad.error().description.find("[json.exception"), std::string::npos) << bad.error().description;
  EXPECT_NE(bad.error().description.find("syntax error"), std::string::npos) << bad.error().description;

  EXPECT_EQ(stopped_at("{} x", ""), "trailing characters at line 1 column 4");
  EXPECT_EQ(stopped_at("[1]\n\n ,", ""), "trailing characters at line 3 column 2");
  EXPECT_EQ(stopped_at("12 3", ""), "trailing characters at line 1 column 4");
  EXPECT_EQ(stopped_at("{} \t\r\n", ""), "read through");
  // A NUL byte ends nothing: the text runs to its given length.
  EXPECT_EQ(stopped_at(std::string("{}\0x", 4), ""), "trailing characters at line 1 column 3");
  EXPECT_EQ(stopped_at(std::string("[1] \0", 5), ""), "trailing characters at line 1 column 5");
  EXPECT_EQ(stopped_at(std::string("12\0", 3), ""), "trailing characters at line 1 column 3");
}

}  // namespace
}  // namespace vornask::platform::json
