// Shaping must not depend on the process locale: a child process started
// under a Chinese locale, where the CJK face's localised forms differ, shapes
// the same texts to the same bytes.
#include <gtest/gtest.h>
#include <hb.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fixtures.hpp"
#include "text/linebreak.hpp"
#include "text/shape.hpp"
#include "text/vertical.hpp"

// Runs one test in two processes and compares their shaping results as text. The parent starts its
// own executable again, filtered to this test, with an environment variable naming an output file;
// finding that variable makes the child write its dump and return. The parent waits for the child
// to exit before reading the file, then compares everything after the first line with its own
// dump.
extern char** environ;

namespace vornask::text {
namespace {

using testing::faces;

// Its presence selects the child's role and its value is the path to write.
constexpr const char* dump_variable = "VORNASK_TEXT_TEST_DUMP";

// %a writes the double exactly in hexadecimal, 0.5 as 0x1p-1 for instance, so equal text means
// equal values and no difference is lost to decimal rounding.
std::string hex(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

std::string dump() {
  const std::vector<const FontFace*> chain{faces().latin.get(), faces().cjk.get(), faces().thai.get()};
  // std::setlocale leaves the C++ global locale alone, so the integers streamed here are formatted
  // alike in both processes.
  std::ostringstream out;
  for (std::string_view text : {"Office AV Ærø", "請求書の合計は1,234円です。直今角骨", "「括弧」、ー", "ภาษาไทย"}) {
    for (const ShapedGlyph& g : shape_run(chain, text, 11, ShapeOptions{.spacing_trim = TextSpacingTrim::normal})) {
      out << g.gid << ' ' << g.face << ' ' << g.cluster_begin << ' ' << hex(g.pen_x) << ' ' << hex(g.advance) << ' '
          << hex(g.x_offset) << ' ' << hex(g.y_offset) << '\n';
    }
    for (const ArrangedGlyph& g : arrange_vertical(chain, text, 11, TextOrientation::mixed, {}, 15)) {
      out << g.gid << ' ' << g.rotated << ' ' << hex(g.y) << ' ' << hex(g.x) << ' ' << hex(g.dy) << '\n';
    }
    const WrapSpan span{text, chain, 11};
    // Recording where each line ends as well as its width exposes a moved break.
    for (const WrappedLine& l : wrap_spans_hung({&span, 1}, 40, HangingPunctuation::allow_end)) {
      out << l.pieces.back().end << ' ' << hex(l.width) << '\n';
    }
  }
  return out.str();
}

std::string read_all(const std::filesystem::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Determinism, ShapingIgnoresTheProcessLocale) {
  if (const char* path = std::getenv(dump_variable)) {
    // The child: take the locale from the environment as a host would.
    std::setlocale(LC_ALL, "");
    // HarfBuzz derives its default language from the C locale on first use and keeps it, so
    // setlocale has to come first.
    std::ofstream(path) << hb_language_to_string(hb_language_get_default()) << '\n' << dump();
    return;
  }
  const auto dir = std::filesystem::temp_directory_path() / ("vornask-text-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The locale is built for the child where the system can build one.
  const bool built = std::system(("localedef -i zh_CN -f UTF-8 " + (dir / "zh_CN.UTF-8").string() +
                                  " >/dev/null 2>&1").c_str()) == 0;
  const std::string out = (dir / "dump.txt").string();
  // This list is the child's whole environment; nothing is inherited from the parent. LOCPATH
  // points glibc at the locale built above.
  std::vector<std::string> env{"LANG=zh_CN.UTF-8", "LC_ALL=zh_CN.UTF-8", "LOCPATH=" + dir.string(),
                               std::string(dump_variable) + "=" + out};
  std::vector<char*> envp;
  // envp points into the strings of env, so env must stay unchanged until the spawn.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=Determinism.ShapingIgnoresTheProcessLocale";
  char* argv[] = {exe.data(), filter.data(), nullptr};
  pid_t pid = 0;
  // posix_spawn returns an error number rather than setting errno, so 0 is the success value.
  ASSERT_EQ(posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, envp.data()), 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string child = read_all(out);
  std::filesystem::remove_all(dir);
  const std::string language = child.substr(0, child.find('\n'));
  // Without the built locale the language check is skipped, but the dumps are still compared.
  if (built) {
    EXPECT_EQ(language, "zh-cn");  // the child really ran under that locale
  }
  // If the child wrote nothing, find gives npos, npos + 1 wraps to 0, and the empty text fails
  // against the dump.
  EXPECT_EQ(child.substr(child.find('\n') + 1), dump());
}

}  // namespace
}  // namespace vornask::text
