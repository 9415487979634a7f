/*
 * Drives the event reader with a handler that logs what it receives and can stop at a chosen
 * event. Some tests compare the log or the error with fixed text; others run the same input
 * through read and read_with_parser and demand identical results. Error positions are part of that
 * comparison, so a change to how either path counts lines and columns shows up here.
 */
#include "platform/json/parse.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vornask::platform::json {
namespace {

// Logs every event (with both places when `log_places`); stops with an
// error at the event named `stop_at` or at the one numbered `stop_index`.
class Recorder final : public Events {
 public:
  std::string log;
  std::string stop_at;
  // The largest size_t, a count no test text reaches, so by default nothing stops by number.
  std::size_t stop_index = std::size_t(-1);
  bool log_places = false;
  // Chooses which of the two places a stop reports: where the reader stands, or the start of the
  // next token.
  bool at_next_token = false;

  Outcome null_value() override { return note("null"); }
  Outcome boolean(bool v) override { return note(v ? "true" : "false"); }
  Outcome integer(std::int64_t v) override { return note("i" + std::to_string(v)); }
  // The log prefix tells the integer callbacks apart: in the first test 1 arrives as u1 and -2 as
  // i-2.
  Outcome unsigned_integer(std::uint64_t v) override { return note("u" + std::to_string(v)); }
  // Logged with six decimals, so 2.5 becomes d2.500000 and differences further down don't show in
  // the log.
  Outcome number(double v) override { return note("d" + std::to_string(v)); }
  Outcome string(std::string&& v) override { return note("s:" + v); }
  Outcome begin_object() override { return note("{"); }
  Outcome key(std::string&& name) override { return note("k:" + name); }
  Outcome end_object() override { return note("}"); }
  Outcome begin_array() override { return note("["); }
  Outcome end_array() override { return note("]"); }

 private:
  // Every callback ends here. Returning nullopt lets the reader go on; returning an error ends the
  // read, and that error becomes its result.
  Outcome note(const std::string& event) {
    log += event;
    // Logs both places after each event, so two logs are equal only if the positions agree all
    // along, not just at the stop.
    if (log_places) log += "@" + error_here("").message() + "/" + error_at_next_token("").message();
    log += " ";
    // The count starts at zero, so stop_index 0 stops at the first event.
    if (event == stop_at || count_++ == stop_index) {
      return at_next_token ? error_at_next_token("stopped") : error_here("stopped");
    }
    return std::nullopt;
  }
  std::size_t count_ = 0;
};

// Gives the error message of a read, be it the handler's stop or the reader's own error, or "read
// through" if there was none.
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
  // The place is the last byte read, not the start of the token: the closing quote of "key" is
  // column 6, and below, 12345 fills columns 3 to 7 and is reported at 7.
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
  // The exception tag that nlohmann puts in front of its messages must not reach the caller, while
  // the explanation itself must.
  EXPECT_EQ(bad.error().description.find("[json.exception"), std::string::npos) << bad.error().description;
  EXPECT_NE(bad.error().description.find("syntax error"), std::string::npos) << bad.error().description;

  // A complete value followed by anything but blanks is an error, placed at the first byte that is
  // not blank, here the x in column 4.
  EXPECT_EQ(stopped_at("{} x", ""), "trailing characters at line 1 column 4");
  EXPECT_EQ(stopped_at("[1]\n\n ,", ""), "trailing characters at line 3 column 2");
  EXPECT_EQ(stopped_at("12 3", ""), "trailing characters at line 1 column 4");
  EXPECT_EQ(stopped_at("{} \t\r\n", ""), "read through");
  // A NUL byte ends nothing: the text runs to its given length.
  EXPECT_EQ(stopped_at(std::string("{}\0x", 4), ""), "trailing characters at line 1 column 3");
  // The length is passed to std::string because a plain literal would end at the NUL. The NUL
  // counts as a trailing character, not as a blank.
  EXPECT_EQ(stopped_at(std::string("[1] \0", 5), ""), "trailing characters at line 1 column 5");
  EXPECT_EQ(stopped_at(std::string("12\0", 3), ""), "trailing characters at line 1 column 3");
}


// Packs the events, their places and the final result into one string, so a single comparison of
// the direct read with the parser covers them all.
std::string placed(bool direct, const std::string& text, std::size_t stop, bool next_token) {
  Recorder p;
  p.stop_index = stop;
  p.log_places = true;
  p.at_next_token = next_token;
  auto result = direct ? read(text, p) : read_with_parser(text, p);
  return p.log + "=> " + (result ? "read through" : result.error().message());
}

// The direct read gives nlohmann's parser's events at its places, and the
// parser's answer wherever it takes over (syntax errors, byte order marks,
// surrogate escapes, overflowing numbers, deep nesting).
TEST(JsonEvents, DirectReadMatchesTheParser) {
  // Integers are tried at the limits of both 64-bit types and one step beyond:
  // 18446744073709551615 and -9223372036854775808 fit, while ...616 and ...809 do not.
  const std::string cases[] = {
      R"({"a": [1, -2, 2.5, true, null, "x\u00e9", -0, 0, 1e5, -1E-2], "b": {}, "c": []})",
      "\r\n[ {\"k\" :\n\"v\\n\\t\\\"\\\\\\/\\b\\f\\r\"} ,\t{ } , [ [ ] ] ]\n\n",
      "{\"\xE4\xB8\xAD\": \"\xF0\x9F\x98\x80\", \"n\": 18446744073709551615, \"m\": -9223372036854775808}",
      "[18446744073709551616, -9223372036854775809, 123456789012345678901234567890]",
      R"("just a string")",
      "  42  ",
      "[1e400]",
      "[1e-400]",
      R"(["\ud83d\ude00"])",
      R"(["\ud83d"])",
      "\xEF\xBB\xBF{\"a\": 1}",
      std::string(70, '[') + std::string(70, ']'),
      R"({"a": 1,})",
      R"({"a" 1})",
      "[1, 2] x",
      "[1, 2]\n\n  }",
      "[01]",
      "[1.]",
      "[-]",
      "[tru]",
      "{\"a\": \"x\ny\"}",
      std::string("[1, 2]\0 ", 8),
      "",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(placed(true, text, std::size_t(-1), false), placed(false, text, std::size_t(-1), false));
    // Forty stops go past the last event of every text but the one of 70 nested arrays; the first
    // text, for instance, has 21 events. A stop beyond the end simply reads through.
    for (std::size_t stop = 0; stop < 40; ++stop) {
      for (bool next_token : {false, true}) {
        ASSERT_EQ(placed(true, text, stop, next_token), placed(false, text, stop, next_token))
            << "stop " << stop << (next_token ? " at the next token" : " here");
      }
    }
  }
}

// Long strings are scanned a word at a time: a byte that needs a look of its
// own must be found wherever it falls in the word.
TEST(JsonEvents, DirectReadFindsEveryByteThatEndsARun) {
  // Covers escapes, DEL, two- and three-byte characters, a byte that never occurs in UTF-8, raw
  // control characters and, last, a quote that ends the string early and leaves a syntax error
  // behind it.
  const std::string specials[] = {"\\n", "\\u00e9", "\x7F", "\xC3\xA9", "\xE4\xB8\xAD", "\xFF", "\x01", "\t", "\" \"z"};
  for (const std::string& special : specials) {
    // Offsets 0 to 17 put the special byte at each position of an eight-byte word and on into a
    // third one. The eleven letters after it leave more than a word to scan once it has been
    // handled.
    for (std::size_t before = 0; before < 18; ++before) {
      const std::string text = "{\"key\": \"" + std::string(before, 'a') + special + std::string(11, 'b') + "\"}";
      SCOPED_TRACE(text);
      EXPECT_EQ(placed(true, text, std::size_t(-1), false), placed(false, text, std::size_t(-1), false));
    }
  }
}

}  // namespace
}  // namespace vornask::platform::json
