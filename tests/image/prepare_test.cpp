/*
 * Runs the step that finds the images named by a template and its params, loads them, and returns
 * a store of assets by key together with diagnostics. A typical test writes template items as
 * YAML, prepares them, compares the full ordered list of findings, and then looks assets up by
 * key. Files come from a temporary assets directory, from an in-memory map, or from nowhere when
 * the sources carry their own data. Keys tie the two halves together: the same key function that
 * names an asset here is used to look it up.
 */
#include "image/prepare.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.hpp"
#include "image/fixtures.hpp"
#include "parse/parse_template.hpp"
#include "platform/crypto/base64.hpp"
#include "platform/crypto/sha256.hpp"

namespace vornask::image {
namespace {

using diagnostics::Severity;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

// One finding as "severity code @path: message".
std::vector<std::string> findings(const Prepared& p) {
  std::vector<std::string> out;
  for (const auto& d : p.diagnostics.items) {
    // Anything that is not an error prints as W, and a finding without a path prints nothing after
    // the @. Tests compare the whole list, so an extra finding or a changed order fails them.
    out.push_back(std::string(d.severity == Severity::error ? "E " : "W ") + std::string(d.code.as_str()) + " @" +
                  d.path.value_or("") + ": " + d.message);
  }
  return out;
}

// The items must already be indented by six spaces, or the YAML does not nest under items. A parse
// failure is recorded and an empty template returned, so the test goes on and may fail again
// further down.
model::Template tmpl(const std::string& body_items) {
  auto t = parse::parse_template("sections:\n  body:\n    type: flow\n    items:\n" + body_items);
  if (!t) ADD_FAILURE() << t.error().to_string();
  return t ? std::move(*t) : model::Template{};
}

// A YAML double-quoted scalar, unless `s` is one already.
std::string quoted(const std::string& s) {
  // Passing a scalar that is already quoted lets a test use YAML escapes of its own, such as \0
  // for a NUL byte, which would otherwise have their backslash doubled.
  if (s.starts_with('"')) return s;
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// An image item per source, in the body.
model::Template images(std::initializer_list<std::string> sources) {
  std::string items;
  for (const auto& s : sources) items += "      - {type: image, src: " + quoted(s) + "}\n";
  return tmpl(items);
}

parse::Value params(std::string_view text) {
  auto p = parse::parse_params(text);
  if (!p) ADD_FAILURE() << p.error().to_string();
  return p ? std::move(*p) : parse::Value{};
}

// The media type is independent of the fixture, so a test can declare a type that does not match
// the bytes.
std::string data_uri(const std::string& fixture, std::string_view media = "image/png") {
  const auto bytes = fixture::read_fixture(fixture);
  return "data:" + std::string(media) + ";base64," + platform::crypto::base64::encode(bytes);
}

// Gives each test a fresh assets directory holding a.png and img/b.jpg. The directory sits below
// the temporary tree, so a test can also place files that exist but lie outside the root.
class PrepareFiles : public ::testing::Test {
 protected:
  PrepareFiles() : root(tree.dir("assets")) {
    fs::copy_file(fixture::fixture_path("rgba8.png"), root / "a.png");
    fs::create_directories(root / "img");
    fs::copy_file(fixture::fixture_path("rgb.jpg"), root / "img" / "b.jpg");
  }
  Prepared prepare(const model::Template& t, const parse::Value& p = {}, const AssetPolicy& policy = {}) {
    return prepare_assets(t, p, policy, root);
  }
  // Must stay declared before root: members are initialised in declaration order, and root is
  // built from tree.
  testing::TempDir tree;
  fs::path root;
};

TEST_F(PrepareFiles, PathsStayInsideTheAssetsDirectory) {
  // Written beside the assets directory, so the links below have a real file outside the root to
  // reach.
  tree.write("secret.png", "");
  fs::create_symlink(tree.path() / "secret.png", root / "out.png");
  fs::create_symlink("img/b.jpg", root / "in.jpg");
  // Links to the parent directory, so up/secret.png leaves the root without containing any "..".
  fs::create_symlink(tree.path(), root / "up");
  // The last path would end at a.png inside the root and is still refused, so ".." is rejected for
  // itself and not for where it leads. The sixth holds a NUL byte. The seventh, in.jpg, is a link
  // whose target stays inside, which is why index 6 is absent from the findings.
  const auto p = prepare(images({"../a.png", "/etc/passwd", "a/../../b", "out.png", "up/secret.png", "\"a\\0b\"",
                                 "in.jpg", "./img/../a.png"}));
  const std::string at = "@sections.body.items[";
  EXPECT_THAT(findings(p), ElementsAre("E asset_traversal " + at + "0]: asset path `../a.png` escapes the assets directory",
                                       "E asset_traversal " + at + "1]: asset path `/etc/passwd` escapes the assets directory",
                                       "E asset_traversal " + at + "2]: asset path `a/../../b` escapes the assets directory",
                                       "E asset_traversal " + at + "3]: asset path `out.png` escapes the assets directory",
                                       "E asset_traversal " + at + "4]: asset path `up/secret.png` escapes the assets directory",
                                       "E asset_traversal " + at + "5]: asset path `ab` escapes the assets directory",
                                       "E asset_traversal " + at + "7]: asset path `./img/../a.png` escapes the assets directory"));
  ASSERT_NE(p.store.get("file:in.jpg"), nullptr);  // a link inside the root loads
  EXPECT_EQ(std::get<RasterAsset>(p.store.get("file:in.jpg")->kind).format, RasterFormat::jpeg);
}

TEST_F(PrepareFiles, RasterFilesLoadOnceWithTheirSizeAndFormat) {
  const auto p = prepare(images({"a.png", "./a.png", "img/b.jpg"}));
  EXPECT_THAT(findings(p), IsEmpty());
  // The store counts keys, not files: a.png and ./a.png are two entries that point to one asset,
  // and img/b.jpg is the third.
  ASSERT_EQ(p.store.size(), 3u);
  const auto& png = std::get<RasterAsset>(p.store.get("file:a.png")->kind);
  EXPECT_EQ(png.width, 4u);
  EXPECT_EQ(png.height, 3u);
  EXPECT_EQ(png.format, RasterFormat::png);
  EXPECT_EQ(*png.bytes, fixture::read_fixture("rgba8.png"));
  // Two spellings of one file share one asset and its bytes.
  EXPECT_EQ(p.store.get("file:./a.png"), p.store.get("file:a.png"));
}

TEST_F(PrepareFiles, OversizedFilesAreRefusedBeforeTheyAreRead) {
  // The first size is one byte over the cap of 8388608, the second is 2^40 bytes.
  for (const auto& [name, size] : {std::pair{"cap.png", 8'388'609ull}, std::pair{"huge.png", 1ull << 40}}) {
    std::ofstream(root / name).close();
    fs::resize_file(root / name, size);  // sparse: reading it whole would take a terabyte of zeros
  }
  // 7000 * 7000 is 49000000 pixels, over the cap of 40000000, so this file is refused for its
  // dimensions and not for its byte size.
  fs::copy_file(fixture::fixture_path("7000x7000_header.png"), root / "wide.png");
  // The last name is the directory made by the fixture class; it exists but is not a regular file,
  // so it gets a different reason from the missing one.
  const auto p = prepare(images({"cap.png", "huge.png", "wide.png", "missing.png", "img"}));
  const std::string at = "@sections.body.items[";
  EXPECT_THAT(findings(p),
              ElementsAre("E invalid_image_asset " + at + "0]: image `cap.png` is 8388609 bytes, over the 8388608-byte cap",
                          "E invalid_image_asset " + at + "1]: image `huge.png` is 1099511627776 bytes, over the 8388608-byte cap",
                          "E invalid_image_asset " + at + "2]: image `wide.png` is 7000 x 7000 pixels, over the 40000000-pixel cap",
                          "E invalid_image_asset " + at + "3]: image `missing.png` could not be read: No such file or directory",
                          "E invalid_image_asset " + at + "4]: image `img` could not be read: not a regular file"));
  // A refused image leaves no entry behind, so a lookup by its key finds nothing.
  EXPECT_EQ(p.store.size(), 0u);
}

// The same damaged file is used twice, once named by the template and once by the params. The
// message is identical; the severity and the code depend on who supplied the name.
TEST_F(PrepareFiles, BrokenTemplateImagesAreErrorsAndBrokenParamsImagesWarnings) {
  auto jpeg = fixture::read_fixture("rgb.jpg");
  // Dropping the last ten bytes leaves a file that still sniffs as JPEG and fails only while
  // decoding, unlike text.png, which is not recognised at all.
  jpeg.resize(jpeg.size() - 10);
  std::ofstream(root / "cut.jpg", std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
  tree.write("assets/text.png", "hello");
  const auto t = tmpl("      - {type: image, src: cut.jpg}\n"
                      "      - {type: image, src: text.png}\n"
                      "      - {type: image, data: {key: photo}}\n"
                      "      - {type: image, data: {key: count}}\n");
  // The value of count is a number, so it cannot name an image and is reported under its key
  // dyn:count.
  const auto p = prepare(t, params(R"({"photo": "cut.jpg", "count": 3})"));
  const std::string cut = "image `cut.jpg` could not be decoded: not a valid JPEG file (Premature end of JPEG file)";
  EXPECT_THAT(findings(p), ElementsAre("E invalid_image_asset @sections.body.items[0]: " + cut,
                                       "E invalid_image_asset @sections.body.items[1]: image `text.png` is not a PNG, "
                                       "JPEG, GIF, WebP or SVG image",
                                       "W invalid_image_data @sections.body.items[2]: " + cut,
                                       "W invalid_image_data @sections.body.items[3]: the params value for image "
                                       "`dyn:count` is not a text naming an image"));
}

// With no root given, only the source that needs a file, a.png, fails for want of one. Inline data
// is still loaded, and remote addresses are refused for their own reason, including the form that
// starts with // and has no scheme.
TEST(Prepare, SourcesWithoutAFileNeedNoAssetsDirectory) {
  // A GIF whose logical screen is 0 x 0 around a 1 x 1 image.
  const std::string empty_gif = "data:image/gif;base64," + platform::crypto::base64::encode(std::vector<std::uint8_t>{
      'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0,
      2, 2, 'D', 1, 0, ';'});
  // The first source declares text/plain over GIF bytes. The second is percent-encoded SVG, where
  // %3C stands for <. The third has no width or height, so its size comes from the viewBox: 4 x 2.
  const auto t = images({data_uri("pattern.gif", "text/plain"), "\"data:image/svg+xml,%3Csvg width='2' height='3'/%3E\"",
                         "\"<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 4 2'><text>x</text></svg>\"",
                         "https://example.com/a.png", "//cdn.example.com/a.png", "a.png", "\"data:image/png;base64,abc\"",
                         empty_gif});
  const auto p = prepare_assets(t, {}, {}, std::nullopt);
  const std::string at = "@sections.body.items[";
  // The third source appears here with a warning yet is still stored: an element that is not drawn
  // does not reject the image. The long GIF source is quoted by its first 32 characters and an
  // ellipsis, while the 25-character PNG one is quoted whole.
  EXPECT_THAT(findings(p),
              ElementsAre("W svg_unsupported " + at + "2]: image asset: `<text>` elements are not drawn",
                          "E remote_asset_unsupported " + at + "3]: remote image `https://example.com/a.png` is not "
                          "fetched by the engine; bundle the file with the template instead",
                          "E remote_asset_unsupported " + at + "4]: remote image `//cdn.example.com/a.png` is not "
                          "fetched by the engine; bundle the file with the template instead",
                          "E assets_root_missing " + at + "5]: no assets directory is configured; cannot resolve `a.png`",
                          "E invalid_image_asset " + at + "6]: image `data:image/png;base64,abc` is not a valid data "
                          "URI: the base64 data is malformed",
                          "E invalid_image_asset " + at + "7]: image `data:image/gif;base64,R0lGODlhAA…` has no pixels "
                          "(0 x 0)"));
  // Inline sources have a digest in their key, so the key is computed from the item instead of
  // being written out.
  const auto key = [&](std::size_t i) { return prepare::asset_key(t.sections.body.items()[i].get<model::ImageItem>()); };
  EXPECT_EQ(std::get<RasterAsset>(p.store.get(key(0))->kind).format, RasterFormat::gif);  // sniffed, not declared
  const auto& percent = std::get<SvgAsset>(p.store.get(key(1))->kind);
  EXPECT_EQ(percent.width, 2);
  EXPECT_EQ(percent.height, 3);
  EXPECT_EQ(std::get<SvgAsset>(p.store.get(key(2))->kind).width, 4);
}

// Params-bound images under the policy's lists and mode.
TEST_F(PrepareFiles, PolicyDecidesParamsBoundImages) {
  // The item's id, photo, is what the allow and deny lists name; img is the params key and ends up
  // in the asset key.
  const auto t = tmpl("      - {type: image, id: photo, data: {key: img}}\n");
  const std::string inline_png = data_uri("rgba8.png");
  // One template runs under different values and policies. A file path passes unless denied, even
  // with bundled_only. Inline data needs the allow list and is refused under bundled_only despite
  // it. A remote address stays refused when the item is allowed.
  const struct {
    std::string name;
    std::string value;
    AssetPolicy policy;
    std::vector<std::string> expected;
  } cases[] = {
      {"deny list refuses a file", "a.png", {.deny = {"photo"}},
       {"E dynamic_image_denied @sections.body.items[0]: the asset policy denies dynamic image content for item `photo`"}},
      {"file allowed in open mode", "a.png", {}, {}},
      {"file allowed when bundled only", "a.png", {.bundled_only = true}, {}},
      {"inline needs the allow list", inline_png, {},
       {"E dynamic_image_denied @sections.body.items[0]: the asset policy denies dynamic image content for item `photo`"}},
      {"inline on the allow list", inline_png, {.allow = {"photo"}}, {}},
      {"bundled only refuses inline even when allowed", inline_png, {.allow = {"photo"}, .bundled_only = true},
       {"E dynamic_image_denied @sections.body.items[0]: the asset policy denies dynamic image content for item `photo`"}},
      {"remote is never fetched", "http://x.test/a.png", {.allow = {"photo"}},
       {"E remote_asset_unsupported @sections.body.items[0]: remote image `http://x.test/a.png` is not fetched by the "
        "engine; bundle the file with the template instead"}},
  };
  for (const auto& c : cases) {
    // The value is pasted into JSON without escaping, so a case must not contain quotes or
    // backslashes.
    const auto p = prepare(t, params(R"({"img": ")" + c.value + R"("})"), c.policy);
    EXPECT_EQ(findings(p), c.expected) << c.name;
    // The key depends on the binding and not on the value, so one lookup serves the whole table:
    // an asset is stored exactly when no finding is expected.
    EXPECT_EQ(p.store.get("dyn:img") != nullptr, c.expected.empty()) << c.name;
  }
  // A template's own inline image is bundled with it.
  const auto own = prepare(images({inline_png}), {}, {.bundled_only = true});
  EXPECT_THAT(findings(own), IsEmpty());
  EXPECT_EQ(own.store.size(), 1u);
}

TEST_F(PrepareFiles, ElementImagesAreKeyedByArrayRowAndBinding) {
  // The blocked column binds the same pic as the first one, and the last column has no image type,
  // so it contributes no asset.
  const auto t = tmpl(R"(      - type: table
        data: {key: rows}
        columns:
          - {type: image, data: {key: pic}}
          - {type: image, data: {key: logo, scope: document}}
          - {id: blocked, type: image, data: {key: pic}}
          - {data: {key: pic}}
      - type: repeat
        data: {key: rows}
        cell:
          items:
            - {type: image, data: {key: pic}, box: {w: 1, h: 1}}
            - {type: image, data: {key: logo, scope: document}}
)");
  const auto p = prepare(t, params(R"({"logo": "a.png", "rows": [{"pic": "img/b.jpg"}, {"pic": null}, {"pic": "a.png"}]})"),
                         {.deny = {"blocked"}});
  // The denial is reported once for the column, not once per row. The pictures themselves still
  // load, because the first column asks for the same keys and is not denied.
  EXPECT_THAT(findings(p), ElementsAre("E dynamic_image_denied @sections.body.items[0].columns[2]: the asset policy "
                                       "denies dynamic image content for column `blocked`"));
  std::vector<std::string> keys;
  // The null in row 1 means no picture: it yields neither an asset nor a finding. The
  // document-scoped logo is looked up outside the rows, so its key has no index and is shared by
  // them.
  for (const char* k : {"dyn:rows[0].pic", "dyn:rows[1].pic", "dyn:rows[2].pic", "dyn:logo"}) {
    if (p.store.get(k) != nullptr) keys.push_back(k);
  }
  EXPECT_THAT(keys, ElementsAre("dyn:rows[0].pic", "dyn:rows[2].pic", "dyn:logo"));
  EXPECT_EQ(p.store.size(), 3u);  // the repeat's items name the same keys as the table
  const auto& item = t.sections.body.items()[1].get<model::RepeatItem>().cell.items[0].get<model::ImageItem>();
  // The same item gets a row key when an element is given and a document key when none is. Leaving
  // the element out for a repeated item would look up dyn:pic, which is not in the store here.
  EXPECT_EQ(prepare::asset_key(item, ElementRef{"rows", 2}), "dyn:rows[2].pic");
  EXPECT_EQ(prepare::asset_key(item), "dyn:pic");
  EXPECT_EQ(cell_asset_key("items", 3, "photo"), "dyn:items[3].photo");
}

TEST_F(PrepareFiles, ElementImagesStopAtTheirCap) {
  std::string rows = R"({"rows": [)";
  // The <= makes one row more than the cap, with indexes 0 to 10000. The comma is left out before
  // the first row only.
  for (std::size_t i = 0; i <= max_element_images; ++i) rows += std::string(i ? "," : "") + R"({"pic": "a.png"})";
  rows += "]}";
  const auto t = tmpl("      - {type: table, data: {key: rows}, columns: [{type: image, data: {key: pic}}]}\n");
  const auto p = prepare(t, params(rows));
  // Going over the cap gives a single warning and keeps what was loaded before it.
  EXPECT_THAT(findings(p), ElementsAre("W cell_image_assets_capped @sections.body.items[0].columns[0]: per-element "
                                       "cell images exceed the 10000 cap; the rest are skipped"));
  // Each row counts under its own key although the rows name one file. Rows 0 to 9999 fill the
  // cap, so dyn:rows[10000].pic is the first one dropped.
  EXPECT_EQ(p.store.size(), max_element_images);
  EXPECT_EQ(p.store.get("dyn:rows[10000].pic"), nullptr);
}

TEST(Prepare, InjectedFilesAreLookedUpByPath) {
  // The map stands in for the assets directory, and its keys are plain relative paths. The 20 zero
  // bytes of big.png are not an image, yet the finding is about size, so the byte cap is applied
  // before the contents are judged.
  const InjectedFiles files{{"logo.png", fixture::read_fixture("palette.png")}, {"big.png", std::vector<std::uint8_t>(20)}};
  const auto p = prepare_assets_injected(images({"logo.png", "./logo.png", "../logo.png", "other.png", "big.png"}), {},
                                         {.max_bytes = 10}, files);
  // A path with ".." is refused as it is for files on disk, and ./logo.png is matched to the entry
  // logo.png. A name that is not in the map gets its own message.
  EXPECT_THAT(findings(p),
              ElementsAre("E invalid_image_asset @sections.body.items[0]: image `logo.png` is 152 bytes, over the 10-byte cap",
                          "E invalid_image_asset @sections.body.items[1]: image `./logo.png` is 152 bytes, over the 10-byte cap",
                          "E asset_traversal @sections.body.items[2]: asset path `../logo.png` escapes the assets directory",
                          "E invalid_image_asset @sections.body.items[3]: image `other.png` could not be read: no such "
                          "file among the injected files",
                          "E invalid_image_asset @sections.body.items[4]: image `big.png` is 20 bytes, over the 10-byte cap"));
  // Under the default policy the 152-byte file fits, and both spellings lead to one asset.
  const auto ok = prepare_assets_injected(images({"logo.png", "./logo.png"}), {}, {}, files);
  EXPECT_THAT(findings(ok), IsEmpty());
  EXPECT_EQ(ok.store.get("file:./logo.png"), ok.store.get("file:logo.png"));
}

TEST(Prepare, KeysOfTemplateSources) {
  const auto t = images({"img/a.png", "\"<svg/>\""});
  const auto& items = t.sections.body.items();
  EXPECT_EQ(prepare::asset_key(items[0].get<model::ImageItem>()), "file:img/a.png");
  const std::string inline_key = prepare::asset_key(items[1].get<model::ImageItem>());
  // The key is the prefix plus 16 hex digits, so its length does not grow with the size of the
  // inline source.
  EXPECT_EQ(inline_key.size(), std::string("inline:").size() + 16);
  // The digest is taken over the source text as written, here the 6 bytes of <svg/>, and cut to
  // its first 16 digits. Equal inline texts therefore share a key.
  EXPECT_EQ(inline_key, "inline:" + platform::crypto::sha256_hex({reinterpret_cast<const std::uint8_t*>("<svg/>"), 6})
                                        .substr(0, 16));
}

}  // namespace
}  // namespace vornask::image
