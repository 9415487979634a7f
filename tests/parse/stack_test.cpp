// Parsing must fit the small stacks of host threads: the deepest nesting
// that parsing admits is read within half a megabyte. The parse runs on a
// thread whose stack is painted beforehand, and the untouched part tells how
// much of it was used, so an overrun is a failed expectation, not a crash.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "parse/parse_template.hpp"

namespace vornask::parse {
namespace {

constexpr std::size_t budget = 512 * 1024;
constexpr std::size_t stack_size = 8 * 1024 * 1024;
constexpr unsigned char paint = 0xA5;

struct Job {
  std::string text;
  bool parsed = false;
};

void* run(void* p) {
  auto* job = static_cast<Job*>(p);
  job->parsed = parse_template_checked(job->text).has_value();
  return nullptr;
}

// Bytes of stack the parse of `text` used; sets `parsed`.
std::size_t stack_used(const std::string& text, bool& parsed) {
  std::unique_ptr<unsigned char, decltype(&std::free)> stack(
      static_cast<unsigned char*>(std::aligned_alloc(4096, stack_size)), &std::free);
  if (!stack) return stack_size;
  std::memset(stack.get(), paint, stack_size);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, stack.get(), stack_size);
  Job job{text};
  pthread_t thread;
  const bool started = pthread_create(&thread, &attr, run, &job) == 0;
  pthread_attr_destroy(&attr);
  if (!started) return stack_size;
  pthread_join(thread, nullptr);
  std::size_t untouched = 0;
  while (untouched < stack_size && stack.get()[untouched] == paint) ++untouched;
  parsed = job.parsed;
  return stack_size - untouched;
}

std::string nest(int depth, const std::string& open, const std::string& close, const std::string& leaf) {
  std::string item = leaf;
  for (int i = 0; i < depth; ++i) item = open + item + close;
  return "sections:\n  body:\n    type: flow\n    items: [" + item + "]\n";
}

TEST(ParseStack, DeepestNestingFitsHalfAMegabyte) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "sanitizers enlarge every frame";
#endif
  const std::string leaf = "{type: text, text: leaf}";
  const std::string container = "{type: container, items: [";
  const struct {
    std::string name;
    std::string text;
    bool parses;
  } cases[] = {
      {"containers", nest(32, container, "]}", leaf), true},
      // A failing innermost item is also re-read to name it.
      {"containers, failing leaf", nest(32, container, "]}", "{type: text, colour: red}"), false},
      {"repeat cells", nest(32, "{type: repeat, data: {key: k}, cell: {items: [", "]}}", leaf), true},
      {"repeat-flow cards", nest(32, "{type: repeat_flow, data: {key: k}, item: {items: [", "]}}", leaf), true},
      // Each table level is five YAML levels, so 24 tables is all YAML admits.
      {"table cells", nest(24, "{type: table, data: {key: k}, columns: [{cell: {items: [", "]}}]}", leaf), true},
  };
  for (const auto& c : cases) {
    bool parsed = !c.parses;
    const std::size_t used = stack_used(c.text, parsed);
    EXPECT_EQ(parsed, c.parses) << c.name;
    EXPECT_LT(used, budget) << c.name;
  }
}

}  // namespace
}  // namespace vornask::parse
