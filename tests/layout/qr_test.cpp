#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/qrencode/qrencode.hpp"
#include "support.hpp"
#include "support/temp_dir.hpp"

namespace vornask::layout {
namespace {

using layout_tree::PathShape;
using model::EcLevel;
using testing::Fixture;
using testing::texts;

// The module path of a text at a level, drawn `side` points wide at the
// origin.
PathShape modules(Fixture& f, std::string_view text, EcLevel level, double side = 290) {
  std::vector<LayoutItem> out;
  f.ctx.qr_modules(text, 0, 0, side, out, level);
  if (out.size() != 1) {
    ADD_FAILURE() << "no symbol for " << text;
    return {};
  }
  return std::get<PathShape>(out[0].v);
}

struct Run {
  double x0, y0, x1, y1;
};

// Each closed rectangle of a module path.
std::vector<Run> runs(const PathShape& p) {
  std::vector<Run> out;
  for (std::size_t i = 0; i + 4 < p.cmds.size(); i += 5) {
    const auto& a = std::get<image::MoveTo>(p.cmds[i]);
    const auto& c = std::get<image::LineTo>(p.cmds[i + 2]);
    out.push_back({a.x, a.y, c.x, c.y});
  }
  return out;
}

// Modules per side of a symbol drawn `side` wide: its module is the height
// of a run, and the quiet zone takes four on each side.
int symbol_width(const PathShape& p, double side) {
  const auto r = runs(p);
  return r.empty() ? 0 : static_cast<int>(std::lround(side / (r[0].y1 - r[0].y0))) - 8;
}

TEST(QrModules, TheLevelRisesWhileTheSymbolKeepsItsSize) {
  Fixture f;
  const PathShape hello = modules(f, "HELLO", EcLevel::medium);
  EXPECT_EQ(symbol_width(hello, 290), 21);
  // HELLO fits version 1 even at H, so M is raised all the way.
  const auto high = platform::qrencode::encode(std::vector<std::uint8_t>{'H', 'E', 'L', 'L', 'O'},
                                               platform::qrencode::Level::high, 1);
  ASSERT_TRUE(high);
  EXPECT_EQ(high->version, 1);
  EXPECT_EQ(hello, modules(f, "HELLO", EcLevel::high));
  EXPECT_EQ(hello, modules(f, "HELLO", EcLevel::low));

  // Q would need a larger symbol, so this stays at M.
  const std::string url = "https://example.jp/請求書/2024-0042?顧客=山田商事";
  const PathShape at_m = modules(f, url, EcLevel::medium);
  const PathShape at_q = modules(f, url, EcLevel::quartile);
  EXPECT_LT(symbol_width(at_m, 290), symbol_width(at_q, 290));
  EXPECT_TRUE(f.ctx.diagnostics.items.empty());

  // The quiet zone: the first dark module starts four modules in.
  const auto r = runs(hello);
  EXPECT_DOUBLE_EQ(r[0].x0, 40);
  EXPECT_DOUBLE_EQ(r[0].y0, 40);
  EXPECT_EQ(hello.fill, (Color{0, 0, 0}));
  EXPECT_FALSE(hello.stroke);
}

TEST(QrModules, ContentCapsAndSmallModules) {
  const struct {
    std::string text;
    double side;
    bool drawn;
    std::vector<std::string> diagnostics;
  } cases[] = {
      {std::string(1024, 'a'), 200, true, {}},
      {std::string(1025, 'a'), 500, false, {"qr_content_too_long: qr_code content is 1025 bytes (over the 1024 cap); item skipped"}},
      {"", 100, false, {"empty_qr_code_item: qr_code has no content to encode"}},
      {"HELLO", 20, true, {"qr_module_too_small: qr modules are 0.6897pt (< 1pt); the printed code may not scan"}},
  };
  for (const auto& c : cases) {
    Fixture f;
    std::vector<LayoutItem> out;
    f.ctx.qr_modules(c.text, 0, 0, c.side, out, EcLevel::medium);
    EXPECT_EQ(out.size(), c.drawn ? 1u : 0u) << c.text.size();
    EXPECT_EQ(texts(f.ctx.diagnostics), c.diagnostics) << c.text.size();
  }
}

// The symbol as a bitmap, two pixels per point, read back by zbarimg.
std::string read_back(const PathShape& p, double side) {
  const int n = static_cast<int>(side * 2);
  std::string pbm = "P1\n" + std::to_string(n) + " " + std::to_string(n) + "\n";
  const auto r = runs(p);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const double px = (x + 0.5) / 2, py = (y + 0.5) / 2;
      const bool dark = std::any_of(r.begin(), r.end(), [&](const Run& q) {
        return px >= q.x0 && px < q.x1 && py >= q.y0 && py < q.y1;
      });
      pbm += dark ? "1 " : "0 ";
    }
    pbm += "\n";
  }
  vornask::testing::TempDir dir;
  const auto file = dir.write("qr.pbm", pbm);
  std::string out;
  if (FILE* pipe = ::popen(("zbarimg --raw -q -Sbinary '" + file.string() + "' 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, got);
    ::pclose(pipe);
  }
  return out;
}

TEST(QrModules, TheDrawnSymbolReadsBack) {
  Fixture f;
  for (const std::string& text : {std::string("HELLO"), std::string("請求書 No.42 ¥12,800")}) {
    const PathShape p = modules(f, text, EcLevel::medium, 200);
    EXPECT_EQ(read_back(p, 200), text) << text;
  }
}

TEST(QrAtom, CentredSquareInTheContentBoxOverItsBackground) {
  Fixture f({.template_yaml = R"(sections:
  body:
    type: flow
    items:
      - type: qr_code
        text: HELLO
        box: {w: 120, h: 60, padding: 5}
        style: {backgroundColor: "#ffffff"}
      - type: qr_code
        text: HELLO
        box: {w: 120}
      - type: qr_code
        box: {w: 50, h: 50}
)"});
  const auto& items = f.template_.sections.body.items();
  const Region region{.height = 800, .x = 0, .width = 500};
  const auto atom = f.ctx.qr_atom(items[0].get<model::QrCodeItem>(), region);
  ASSERT_TRUE(atom);
  ASSERT_EQ(atom->items.size(), 2u);
  EXPECT_EQ(atom->items[0].kind(), layout_tree::ItemKind::rect);
  // A 50 pt square centred in the 110 x 50 content box.
  const auto r = runs(std::get<PathShape>(atom->items[1].v));
  EXPECT_DOUBLE_EQ(r[0].x0, 5 + 30 + 4 * 50.0 / 29);
  EXPECT_DOUBLE_EQ(r[0].y0, 5 + 4 * 50.0 / 29);
  EXPECT_FALSE(f.ctx.qr_atom(items[1].get<model::QrCodeItem>(), region));
  EXPECT_FALSE(f.ctx.qr_atom(items[2].get<model::QrCodeItem>(), region));
  EXPECT_EQ(texts(f.ctx.diagnostics),
            (std::vector<std::string>{"qr_missing_size: qr_code items need a positive box.w and box.h; item skipped",
                                      "empty_qr_code_item: qr_code has no content to encode"}));
}

}  // namespace
}  // namespace vornask::layout
