// Hostile inputs, one row each: the input (a file of tests/fuzz/hostile, or
// made here when it is too big to commit), the entry it goes through and the
// exact answer. Every row runs in its own process and is held to the same
// bounds: at most 2 s of processor time, the same answer a second time, a
// peak resident size under 512 MiB, and (from the test's environment) no
// single allocation over 256 MiB.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "c_result.hpp"
#include "diagnostics/diagnostic.hpp"
#include "fontpack/resolve.hpp"
#include "image/decode.hpp"
#include "image/files.hpp"
#include "image/load.hpp"
#include "image/svg/svg.hpp"
#include "parse/definitions/definitions.hpp"
#include "parse/params.hpp"
#include "parse/parse_template.hpp"
#include "pipeline/fs.hpp"
#include "pipeline/sources.hpp"
#include "platform/json/json.hpp"
#include "render_road.hpp"
#include "signing/document.hpp"
#include "support/pdf_builder.hpp"
#include "support/temp_dir.hpp"

namespace vornask::robustness {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// --- inputs ---

std::string hostile(std::string_view name) {
  // The open is checked without stopping the row: a missing file is reported by name, then reads
  // as an empty string, so the row's own comparison runs on empty input. Binary mode and stream
  // buffer iterators keep every byte, whitespace and invalid UTF-8 included.
  std::ifstream in(fs::path(VORNASK_HOSTILE_DIR) / name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return {std::istreambuf_iterator<char>(in), {}};
}

// The brackets are never closed, so a parser must give up on depth and not on a missing end. With
// 200,000 of them the template road stops at column 129, the first bracket past 128 accepted
// levels.
std::string flow_nesting(std::size_t depth) { return std::string(depth, '['); }

// An SVG of `count` empty groups.
std::string svg_of_groups(std::size_t count) {
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1" height="1">)";
  // The reported column follows from these lengths: the opening tag is 61 characters and each
  // group 4, so after 10,000 groups 40,061 characters are consumed and the error stands at column
  // 40062. The root counts as an element too, which makes the 10,000th group the 10,001st element.
  // Changing the tag's text moves that expected column.
  for (std::size_t i = 0; i < count; ++i) svg += "<g/>";
  return svg + "</svg>";
}

// A request of exactly `size` bytes: one template text of spaces.
std::string request_of(std::size_t size) {
  // The head is 13 bytes and the tail 2, so `size` must be at least 15 or the unsigned subtraction
  // below wraps. For 4,194,305 the filler is 4,194,290 spaces. The result is well-formed JSON,
  // which leaves its size as the thing to refuse.
  const std::string head = R"({"template":")", tail = R"("})";
  return head + std::string(size - head.size() - tail.size(), ' ') + tail;
}

// --- entries, each answering with one text ---

const std::uint8_t* data_of(const std::string& text) { return reinterpret_cast<const std::uint8_t*>(text.data()); }

// A C call's answer held to the fuzz targets' invariants: the status, then
// the error record.
template <class Call>
std::string c_answer(Call call) {
  // The handle starts null and is filled by the call through its out parameter; status and handle
  // then go to `collect` together, and nothing here touches the handle afterwards. A call without
  // an error leaves the text after the status empty, which is why a successful render reads
  // "status 0 pdf" further down.
  VornaskResult* handle = nullptr;
  const std::int32_t status = call(&handle);
  const fuzz::CallResult r = fuzz::collect(status, handle);
  fuzz::check_call(r);
  return "status " + std::to_string(r.status) + " " + r.error;
}

// The C interface's validate.
std::string request(const std::string& bytes) {
  // The length is passed beside the pointer, so the bytes need no terminator and may hold
  // anything, such as the 0xFF key of one row. The lambda captures by reference, which is fine
  // because `c_answer` runs it before returning.
  return c_answer([&](VornaskResult** out) { return vornask_validate(data_of(bytes), bytes.size(), out); });
}

// The C interface's verify, the test CA as the one anchor.
std::string verified(const std::string& pdf) {
  std::ifstream in(fs::path(VORNASK_TEST_DATA) / "signing/keys/ca.pem", std::ios::binary);
  const std::string anchors{std::istreambuf_iterator<char>(in), {}};
  // An unreadable key file would give an empty string; this check makes that show as a setup
  // failure and not as a puzzling verify answer.
  EXPECT_FALSE(anchors.empty());
  return c_answer([&](VornaskResult** out) {
    return vornask_verify(data_of(pdf), pdf.size(), data_of(anchors), anchors.size(), out);
  });
}

// A one-page document whose one signature field holds a /Contents string
// of `digits` zeros.
std::string signed_with_contents(std::size_t digits) {
  // The objects form one chain from the catalog to the string under test: 1 names form 4, whose
  // field 5 has the value 6, which holds /Contents. Break a reference and the reader never gets to
  // the long string, so the row would test something else.
  signing::testing::PdfBuilder b;
  b.object(1, "<</Type /Catalog/Pages 2 0 R/AcroForm 4 0 R>>")
      .object(2, "<</Type /Pages/Kids [3 0 R]/Count 1>>")
      .object(3, "<</Type /Page/Parent 2 0 R/MediaBox [0 0 612 792]>>")
      .object(4, "<</Fields [5 0 R]>>")
      .object(5, "<</FT /Sig/V 6 0 R>>")
      .object(6, "<</Type /Sig/SubFilter /adbe.pkcs7.detached/ByteRange [0 1 2 3]/Contents <" +
                     std::string(digits, '0') + ">>>");
  // /Size is one more than the highest object number, 6, because object 0 counts as well. /Root
  // must name the catalog, object 1.
  b.section("/Size 7/Root 1 0 R");
  return b.finish();
}

// The validate road: each diagnostic as "code: message", with its path.
std::string road(const std::optional<std::string>& definitions, const std::string& template_text,
                 const std::optional<std::string>& params) {
  // Diagnostics keep the order in which the pipeline reports them, joined by "; ", so a row pins
  // their order and number as well as their text. The path follows " @ " only when it is present
  // and not empty; the non-finite rows therefore expect a bare "code: message".
  std::string out;
  for (const auto& d : pipeline::validate_strings(definitions, template_text, params).items) {
    if (!out.empty()) out += "; ";
    out += std::string(d.code.as_str()) + ": " + d.message;
    if (d.path && !d.path->empty()) out += " @ " + *d.path;
  }
  // An empty list gets words of its own, so a hostile input that is accepted in silence cannot be
  // mistaken for an empty answer.
  return out.empty() ? "no diagnostics" : out;
}
std::string template_road(const std::string& text) { return road(std::nullopt, text, std::nullopt); }
std::string params_road(const std::string& text) {
  // The template is a small fixed one with a single flow body, so what differs between these rows
  // is the params text alone.
  return road(std::nullopt, "sections: {body: {type: flow}}", text);
}

// Only the error text matters to the size-cap rows, so whatever type a parser returns is reduced
// to "parsed" on success. Those inputs are 16,777,217 spaces, one byte past the 16,777,216-byte
// cap.
template <class T>
std::string parsed(const std::expected<T, parse::CoreError>& result) {
  return result ? "parsed" : result.error().to_string();
}

// The value is written back as JSON to show how it was kept. In the overflow row 1e400, too big
// for a double, comes back as the string "1e400", neither infinity nor a rounded number.
std::string params_value(const std::string& text) {
  const auto value = parse::parse_params(text);
  return value ? platform::json::write(*value) : value.error().to_string();
}

// This calls the document parser directly; `verified` sends the same files through the C
// interface. The error text is the same on both ways, so a change of wording has to be made in
// both groups of rows.
std::string pdf(const std::string& bytes) {
  const auto doc = signing::PdfDocument::parse(
      signing::Bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  return doc ? "parsed" : doc.error().text();
}

// The span does not own its bytes: `text` must outlive it. The callers here pass a parameter that
// lives for the whole function.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The format comes from the bytes themselves, not from a file name, and picks the decoder. Unknown
// data and known kinds that are not raster formats both end as "not a raster image", apart from a
// decoder's own error. The large PNG row claims 100,000 x 100,000, or 10,000,000,000 pixels,
// against a cap of 40,000,000.
std::string raster(const std::string& bytes) {
  const auto kind = image::sniff(bytes_of(bytes));
  const auto format = kind ? image::raster_format(*kind) : std::nullopt;
  if (!format) return "not a raster image";
  const auto decoded = image::decode_raster(*format, bytes_of(bytes));
  if (!decoded) return decoded.error().message;
  return "decoded " + std::to_string(decoded->width) + "x" + std::to_string(decoded->height);
}

// The element and depth limits are read from a default `AssetPolicy`, so a change to the default
// element limit changes the expected text of the million-element row.
std::string svg(const std::string& bytes) {
  const image::AssetPolicy policy;
  const auto drawing = image::svg::read_svg(bytes_of(bytes), {policy.svg_max_elements, policy.svg_max_depth});
  return drawing ? std::to_string(drawing->asset.paths.size()) + " paths" : drawing.error();
}

// A template's image source loaded from `root` under the request's default
// policy: the asset's size, or the diagnostics.
std::string asset(std::string_view source, const fs::path& root) {
  const image::AssetPolicy policy;
  // The loader is given a pointer to `files`, so `files` must be declared first and outlive it.
  const image::DirectoryFiles files(root);
  image::Loader loader(policy, &files);
  diagnostics::Diagnostics out;
  const auto loaded = loader.load(source, image::Origin::template_, out);
  std::string answer;
  // Each diagnostic ends in "; ", the last one too, which explains the trailing "; " in the
  // refusals the rows expect. Diagnostics come before the result, so an asset that loads with a
  // complaint would show both.
  for (const auto& d : out.items) answer += std::string(d.code.as_str()) + ": " + d.message + "; ";
  if (loaded) {
    const auto* r = std::get_if<image::RasterAsset>(&loaded->kind);
    answer += r ? "loaded " + std::to_string(r->width) + "x" + std::to_string(r->height) : "loaded";
  }
  return answer;
}

// The same source through a whole render request, the committed test faces
// as its font pack: the status, the error record, then each diagnostic's code
// or the PDF's presence.
std::string rendered_asset(std::string_view source, const TempDir& d) {
  // A whole render needs a font pack and a locale besides the asset, so both are built in the
  // scratch directory with real font data. The caller puts its image files in place first and
  // keeps `d` alive during the call.
  const fs::path faces = fs::path(VORNASK_TEST_DATA) / "text/fonts";
  fs::copy_file(faces / "NotoSans-latin-subset.ttf", d.dir("fonts/test") / "latin.ttf");
  d.write("fonts/test/manifest.yml",
          "version: 1\nlicense: OFL-1.1\nredistributable: true\nfaces:\n  - {id: latin, file: latin.ttf, "
          "sha256: a23c5105b7d0a13b27a2d09eaabc76308928d5553aed16f3189d3018e0f2d4aa}\n");
  // The file name is the locale id in lower case, while the id inside keeps its form "en-US".
  // `uses` names the font directory `test`, and `default` the face id `latin` from the manifest
  // above.
  d.write("locale/en-us.yml", "id: en-US\nfonts: {uses: [test], default: latin}\n");
  // The source and the directories are pasted into a YAML string inside a JSON string without
  // escaping, so they must hold no quotes or backslashes. The assets directory is named whether or
  // not a row has made it.
  const std::string text =
      R"({"template":"sections: {body: {type: flow, items: [{type: image, src: ')" + std::string(source) +
      R"(', box: {w: 10, h: 10}}]}}","params":"{}","lang":"en-US","fontDirs":[")" + (d.path() / "fonts").string() +
      R"("],"localeDirs":[")" + (d.path() / "locale").string() + R"("],"assetsDir":")" +
      (d.path() / "assets").string() + R"("})";
  VornaskResult* handle = nullptr;
  const std::int32_t status = vornask_render(data_of(text), text.size(), &handle);
  const fuzz::CallResult r = fuzz::collect(status, handle);
  fuzz::check_call(r);
  std::string answer = "status " + std::to_string(r.status) + " " + r.error;
  // The error record only says that the document was refused, so the cause has to be looked for in
  // the diagnostics. Searching for the code keeps the row independent of how the rest of them is
  // written.
  if (r.diagnostics.find("asset_traversal") != std::string::npos) answer += " asset_traversal";
  // No space is added here because the status text already ends in one when the error is empty,
  // giving "status 0 pdf". A refusal that still produced a PDF would show as an extra "pdf" at the
  // end.
  if (!r.pdf.empty()) answer += "pdf";
  return answer;
}

// The rows that load this picture expect it to be 4 by 3 pixels. In the refused rows it is a real
// image too, so a path that got through would load it and change the answer.
std::string grey_png() {
  std::ifstream in(fs::path(VORNASK_TEST_DATA) / "image/grey.png", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Text with the scratch directory written as "<tmp>".
std::string in_scratch(std::string text, const TempDir& d) {
  // The scratch path differs from one `TempDir` to the next, so left in place it would break both
  // the fixed expectation and the comparison with the second run. The search goes on from the
  // replacement itself, where an absolute path cannot match because "<tmp>" has no slash.
  const std::string dir = d.path().string();
  for (auto at = text.find(dir); at != std::string::npos; at = text.find(dir, at)) text.replace(at, dir.size(), "<tmp>");
  return text;
}

// Bytes this process has read through system calls so far.
std::uint64_t bytes_read() {
  // The file consists of "name: number" pairs, read one at a time until `rchar:`. That counter
  // includes reads served from the page cache and from holes in a sparse file, which disk counters
  // would miss. The answer is 0 if the file cannot be opened or lacks the entry.
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") return value;
  }
  return 0;
}

// The currency shows which data was used: the packs written by the rows say EUR, so EUR means that
// file was read and another currency means it was not.
std::string locale(std::string_view id, const pipeline::Dirs& dirs, const TempDir& d) {
  const auto pack = pipeline::load_locale_pack(id, dirs);
  if (!pack) return in_scratch(pack.error().message(), d);
  return "pack " + pack->id + ", currency " + pack->currency_default.value_or("none");
}

// A render or preview call: the rows that reach the packs through a whole
// request instead of the internal entries.
using Operation = std::int32_t (*)(const std::uint8_t*, std::size_t, VornaskResult**);

// One line of text laid out in `lang`, the packs read from the directories
// given; the answer with the scratch directory written as "<tmp>".
std::string laid_out(Operation op, std::string_view lang, const fs::path& locale_dir, const fs::path& font_dir,
                     const TempDir& d) {
  // The id goes into the JSON as it is, which suits the ids used here because they hold no quotes
  // or backslashes. Only one locale directory and one font directory are named.
  const std::string text = R"({"template":"sections: {body: {type: flow, items: [{type: text, text: Hello}]}}",)"
                           R"("params":"{}","lang":")" + std::string(lang) + R"(","localeDirs":[")" +
                           locale_dir.string() + R"("],"fontDirs":[")" + font_dir.string() + R"("]})";
  return in_scratch(c_answer([&](VornaskResult** out) { return op(data_of(text), text.size(), out); }), d);
}

// A locale id that must never become a path: a pack file sits where the id
// would lead if it did. Read by the internal entry, or by `op`'s request.
std::string invalid_locale_id(const std::string& id, Operation op = nullptr) {
  TempDir d;
  // Two levels are needed for the parent-path id: from x/y, "../../etc/passwd.yml" leads to
  // etc/passwd.yml in the scratch directory. The decoy thus stays inside the scratch directory and
  // goes away from the real /etc.
  const fs::path dir = d.dir("x/y");
  std::error_code ec;
  // The directories depend on the id: "a/b" needs x/y/a, while the empty id leads to a file named
  // ".yml" in x/y itself. The error code overload keeps a failure here from throwing.
  fs::create_directories((dir / (id + ".yml")).parent_path(), ec);
  // If the id were ever joined to the directory, this file would be found and the answer would
  // change from the refusal to a pack with currency EUR.
  std::ofstream(dir / (id + ".yml")) << "currencyDefault: EUR\n";
  return op ? laid_out(op, id, dir, d.dir("fonts"), d) : locale(id, {dir}, d);
}

// The head ends right after `faces:`, so it is a complete manifest only with at least one
// `manifest_face` behind it, whose indentation makes it an item of that list.
const std::string manifest_head = "version: 1\nlicense: OFL-1.1\nredistributable: true\nfaces:\n";
// The hash has the length of a SHA-256 in hex but does not belong to the face file, which holds
// just "x". The row with a link inside the pack still expects "1 faces", so resolving a face does
// not depend on that match; a row that goes on to use the font needs the true hash, as
// `rendered_asset` has.
std::string manifest_face(std::string_view file) {
  return "  - id: f\n    file: " + std::string(file) + "\n    sha256: " + std::string(64, '0') + "\n";
}

// The pack `sans` looked up in `dir`: by the internal entry, or by `op`'s
// request in a locale whose fonts come from that pack.
std::string fonts(const TempDir& d, const fs::path& dir, Operation op = nullptr) {
  if (op) {
    // The locale ties the request to the pack under test: `sans` is the directory looked up and
    // `f` the id that `manifest_face` writes. If either name changes, the request fails for
    // another reason than the one the row expects.
    d.write("locale/en-us.yml", "id: en-US\nfonts: {uses: [sans], default: f}\n");
    return laid_out(op, "en-US", d.path() / "locale", dir, d);
  }
  const std::vector<std::string> uses{"sans"};
  const std::vector<fs::path> dirs{dir};
  // This entry needs no locale; it gets the pack name and the directories directly and stops once
  // the faces are resolved. On success the answer is only their number.
  const auto faces = fontpack::resolve_face_specs(uses, dirs);
  return faces ? std::to_string(faces->size()) + " faces" : in_scratch(faces.error().text(), d);
}

// The pack `sans` in a font directory, its one face naming `file`; the face
// file's bytes sit at `real` (relative to the scratch directory), reached
// through a link when `file` does not name that place itself.
std::string one_face(std::string_view file, std::string_view real, Operation op = nullptr) {
  TempDir d;
  d.write("fonts/sans/manifest.yml", manifest_head + manifest_face(file));
  const fs::path target = d.write(real, "x");
  // Normalising turns fonts/sans/../x.ttf into fonts/x.ttf, so the comparison sees that the file
  // is already where the manifest points and makes no link. Without it the two spellings would
  // differ and creating a link over the existing file would throw. For "x.ttf" with "outside.ttf"
  // the paths do differ, and the link leads out of the pack.
  const fs::path named = (d.path() / "fonts/sans" / file).lexically_normal();
  if (named != target) fs::create_symlink(target, named);
  return fonts(d, d.path() / "fonts", op);
}

std::string linked_font_pack(Operation op = nullptr) {
  TempDir d;
  // The manifest is valid but its face file a.ttf is never made. The expected answer is about the
  // linked directory, so the refusal has to come before any look at the face.
  d.write("elsewhere/sans/manifest.yml", manifest_head + manifest_face("a.ttf"));
  fs::create_directory_symlink(d.path() / "elsewhere/sans", d.dir("fonts") / "sans");
  return fonts(d, d.path() / "fonts", op);
}

// A flow body of `items` (YAML flow mappings, one per line) through the render
// road in-process, with the render fuzz target's data and faces: how it ended,
// the page count and the diagnostics' codes.
std::string render_road(const std::vector<std::string>& items, double scale = 0.25,
                        std::string_view page = "page: {size: A4, margin: 20}\n") {
  // Items are placed under `items:` at six spaces, so each must fit on one line, and `page` must
  // end in a newline to keep `sections:` at the start of its own line.
  std::string text = std::string(page) + "sections:\n  body:\n    type: flow\n    items:\n";
  for (const std::string& item : items) text += "      - " + item + "\n";
  // The scale applies to the preview: a page side of 14,400 at scale 10 makes a canvas 144,000
  // pixels wide, which the last of these rows expects to be refused while the document itself
  // still has its one page.
  return fuzz::rendered(text, scale).summary;
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. `answer` is called twice in the same process and must build its scratch files anew
// each time, leaving nothing behind that could change the second answer.
struct Row {
  const char* name;
  std::function<std::string()> answer;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing row would be printed as
// the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

const std::string non_finite =
    "non_finite_number: params contains non-finite numbers (NaN/Infinity), which are not allowed";

// ".items[0]" once per level.
std::string items_path(int levels) {
  // For the 33-deep row this gives 33 steps after `sections.body`, so the path names the first
  // container beyond the 32 allowed levels.
  std::string path;
  for (int i = 0; i < levels; ++i) path += ".items[0]";
  return path;
}

// The message is pasted in unescaped, so it must hold nothing that JSON would escape. Status 0
// goes with these refusals: the call itself worked and the error record carries the outcome,
// whereas the rows on malformed or oversized requests expect a status other than 0.
std::string verify_document_error(const std::string& message) {
  return R"(status 0 {"kind":"document","message":")" + message + R"(","step":"verify"})";
}

// A render or preview request refused at one of its stages.
std::string render_failure(std::string_view kind, const std::string& message, std::string_view step = "render") {
  // The kind tells the stage that refused: `locale_pack`, `font_pack` or `document`. Preview rows
  // must pass their own step, since the default is "render"; the message again has to be free of
  // characters that JSON escapes.
  return R"(status 0 {"kind":")" + std::string(kind) + R"(","message":")" + message + R"(","step":")" +
         std::string(step) + R"("})";
}

// The text starts with the closing backtick, so each row supplies "locale id `" and the id as it
// is shown. An empty id leaves two backticks side by side, and one of 65 letters is shown as 64
// and an ellipsis.
const std::string invalid_id_tail = "` contains invalid characters (allowed: letters, digits, `-`, `_`)";

const std::vector<Row>& rows() {
  // The table is built once, on the first call. It copies text from the constants above, so they
  // must be initialised before that call; within one source file this follows the order of
  // definition, which puts them ahead of the instantiation at the end.
  static const std::vector<Row> table = {
      // YAML and JSON structure
      {"billion_laughs_template", [] { return template_road(hostile("billion-laughs.yml")); },
       "parse_error: failed to parse input at ``: alias expansion limit exceeded at line 7 column 8"},
      {"flow_nesting_template", [] { return template_road(flow_nesting(200'000)); },
       "parse_error: failed to parse input at ``: recursion limit exceeded at line 1 column 129"},
      {"flow_nesting_request", [] { return request(flow_nesting(200'000)); },
       R"(status 3 {"kind":"invalid_request","message":"invalid type: sequence, expected a string at line 1 column 2","step":"request"})"},
      {"block_nesting_template", [] { return template_road(hostile("block-nesting-2000.yml")); },
       "parse_error: failed to parse input at ``: recursion limit exceeded at line 1 column 257"},
      {"containers_33_deep", [] { return template_road(hostile("containers-33.yml")); },
       "container_depth_exceeded: containers nest deeper than 32 levels @ sections.body" + items_path(33)},
      // Size caps
      {"request_over_cap", [] { return request(request_of(4'194'305)); },
       R"(status 4 {"kind":"too_large","message":"`request` is 4194305 bytes, over the 4194304-byte cap","step":"call"})"},
      {"template_over_cap", [] { return parsed(parse::parse_template(std::string(16'777'217, ' '))); },
       "template is 16777217 bytes, over the 16777216-byte input cap"},
      {"definitions_over_cap", [] { return parsed(parse::parse_definitions(std::string(16'777'217, ' '))); },
       "definitions is 16777217 bytes, over the 16777216-byte input cap"},
      {"params_over_cap", [] { return parsed(parse::parse_params(std::string(16'777'217, ' '))); },
       "params is 16777217 bytes, over the 16777216-byte input cap"},
      // Bytes and escapes in keys
      {"request_key_byte_ff", [] { return request(hostile("request-key-ff.json")); },
       R"(status 2 {"kind":"invalid_utf8","message":"`request` is not valid UTF-8","step":"call"})"},
      {"template_key_byte_ff", [] { return template_road(hostile("template-key-ff.yml")); }, "parse_error: failed to parse input at ``: invalid leading UTF-8 octet at byte 44"},
      {"request_key_lone_surrogate", [] { return request(hostile("request-key-surrogate.json")); },
       R"(status 3 {"kind":"invalid_request","message":"syntax error while parsing object key - invalid string: surrogate U+DC00..U+DFFF must follow U+D800..U+DBFF; )"
       R"(last read: '\"\\udcff'; expected string literal at line 1 column 25","step":"request"})"},
      // Numbers YAML cannot hold
      {"params_nan_value", [] { return params_road(hostile("params-nan-value.yml")); }, non_finite},
      {"params_inf_value", [] { return params_road(hostile("params-inf-value.yml")); }, non_finite},
      {"params_negative_inf_value", [] { return params_road(hostile("params-negative-inf-value.yml")); },
       non_finite},
      {"params_nan_key", [] { return params_road(hostile("params-nan-key.yml")); }, non_finite},
      {"params_inf_key", [] { return params_road(hostile("params-inf-key.yml")); }, non_finite},
      {"params_negative_inf_key", [] { return params_road(hostile("params-negative-inf-key.yml")); },
       non_finite},
      {"params_overflowing_number", [] { return params_value(hostile("params-overflowing-number.json")); },
       R"({"big":"1e400","small":"-1e400"})"},
      // Locale packs on disk
      {"locale_id_parent_path", [] { return invalid_locale_id("../../etc/passwd"); },
       "locale id `../../etc/passwd" + invalid_id_tail},
      {"locale_id_slash", [] { return invalid_locale_id("a/b"); }, "locale id `a/b" + invalid_id_tail},
      {"locale_id_empty", [] { return invalid_locale_id(""); }, "locale id `" + invalid_id_tail},
      {"locale_id_65_letters", [] { return invalid_locale_id(std::string(65, 'a')); },
       "locale id `" + std::string(64, 'a') + "\u2026" + invalid_id_tail},
      {"locale_pack_sparse_over_cap",
       [] {
         TempDir d;
         const fs::path file = d.dir("packs") / "ja-jp.yml";
         { std::ofstream(file) << ""; }
         // Growing the file leaves a hole, so it reports 16,777,217 bytes, one over the cap, while
         // taking up next to no disk space.
         fs::resize_file(file, 16'777'217);
         const std::uint64_t before = bytes_read();
         std::string answer = locale("ja-JP", {d.path() / "packs"}, d);
         // The error text alone would not show whether the file was read before being refused. The
         // 65,536-byte allowance covers small reads such as that of the counter itself, yet is far
         // below the 16 MiB a full read would add.
         if (bytes_read() - before > 65'536) answer += " (read)";
         return answer;
       },
       "failed to read <tmp>/packs/ja-jp.yml: over the 16777216-byte input cap; refused unread past it"},
      {"locale_pack_fifo",
       [] {
         TempDir d;
         const fs::path dir = d.dir("packs");
         // Opening a pipe for reading normally blocks until a writer appears, and none ever does
         // here, so a loader that simply opened it would hang. The expected answer is a pack with
         // currency JPY, which nothing in the scratch directory supplies.
         EXPECT_EQ(::mkfifo((dir / "ja-jp.yml").c_str(), 0600), 0);
         return locale("ja-JP", {dir}, d);
       },
       "pack ja-JP, currency JPY"},
      {"locale_pack_linked",
       [] {
         TempDir d;
         const fs::path pack = d.write("elsewhere/pack.yml", "currencyDefault: EUR\n");
         // A linked locale file is accepted, unlike a linked font pack directory: EUR in the
         // answer shows that the link was followed.
         fs::create_symlink(pack, d.dir("packs") / "ja-jp.yml");
         return locale("ja-JP", {d.path() / "packs"}, d);
       },
       "pack ja-JP, currency EUR"},
      // Font packs on disk
      {"font_pack_linked_directory", [] { return linked_font_pack(); }, "font pack `sans` directory is a symlink"},
      {"font_face_parent_path", [] { return one_face("../x.ttf", "fonts/x.ttf"); },
       "font pack `sans` face `f` file escapes the pack directory"},
      {"font_face_linked_out", [] { return one_face("x.ttf", "outside.ttf"); },
       "font pack `sans` face `f` file escapes the pack directory"},
      {"font_face_linked_inside", [] { return one_face("x.ttf", "fonts/sans/real.ttf"); }, "1 faces"},
      // The same locale ids and font packs through whole requests
      {"render_locale_id_parent_path", [] { return invalid_locale_id("../../etc/passwd", vornask_render); },
       render_failure("locale_pack", "locale id `../../etc/passwd" + invalid_id_tail)},
      {"preview_locale_id_slash", [] { return invalid_locale_id("a/b", vornask_preview); },
       render_failure("locale_pack", "locale id `a/b" + invalid_id_tail, "preview")},
      {"render_font_pack_linked_directory", [] { return linked_font_pack(vornask_render); },
       render_failure("font_pack", "font pack `sans` directory is a symlink")},
      {"preview_font_face_parent_path", [] { return one_face("../x.ttf", "fonts/x.ttf", vornask_preview); },
       render_failure("font_pack", "font pack `sans` face `f` file escapes the pack directory", "preview")},
      {"render_font_face_linked_out", [] { return one_face("x.ttf", "outside.ttf", vornask_render); },
       render_failure("font_pack", "font pack `sans` face `f` file escapes the pack directory")},
      // Image assets
      {"asset_parent_path",
       [] {
         TempDir d;
         // The picture really exists one level above the assets directory, so the refusal is due
         // to the path and cannot be a plain missing file.
         d.write("a.png", grey_png());
         return asset("../a.png", d.dir("assets"));
       },
       "asset_traversal: asset path `../a.png` escapes the assets directory; "},
      {"asset_absolute_path", [] { return asset("/etc/passwd", TempDir().path()); },
       "asset_traversal: asset path `/etc/passwd` escapes the assets directory; "},
      {"asset_linked_out",
       [] {
         TempDir d;
         // The source "a.png" looks harmless as text; only following the link shows that it leaves
         // the directory. The check must therefore look at where a path ends up and not only at
         // how it is spelled.
         fs::create_symlink(d.write("outside.png", grey_png()), d.dir("assets") / "a.png");
         return asset("a.png", d.path() / "assets");
       },
       "asset_traversal: asset path `a.png` escapes the assets directory; "},
      {"asset_linked_inside",
       [] {
         TempDir d;
         // The counterpart to the row above: a link whose target stays inside the assets directory
         // loads, so links as such are not refused. Writing the target, an argument of this call,
         // comes first and puts the file in place for the link.
         fs::create_symlink(d.write("assets/real.png", grey_png()), d.path() / "assets/a.png");
         return asset("a.png", d.path() / "assets");
       },
       "loaded 4x3"},
      {"render_asset_parent_path",
       [] {
         TempDir d;
         d.write("a.png", grey_png());
         // The assets directory is made although it stays empty, so that "../a.png" has a real
         // directory to start from and leads to the picture written above.
         d.dir("assets");
         return rendered_asset("../a.png", d);
       },
       render_failure("document", "the engine refused this document; see the diagnostics") + " asset_traversal"},
      {"render_asset_absolute_path", [] { return rendered_asset("/etc/passwd", TempDir()); },
       render_failure("document", "the engine refused this document; see the diagnostics") + " asset_traversal"},
      {"render_asset_linked_out",
       [] {
         TempDir d;
         fs::create_symlink(d.write("outside.png", grey_png()), d.dir("assets") / "a.png");
         return rendered_asset("a.png", d);
       },
       render_failure("document", "the engine refused this document; see the diagnostics") + " asset_traversal"},
      {"render_asset_linked_inside",
       [] {
         TempDir d;
         fs::create_symlink(d.write("assets/real.png", grey_png()), d.path() / "assets/a.png");
         return rendered_asset("a.png", d);
       },
       "status 0 pdf"},
      {"png_header_100000_square", [] { return raster(hostile("png-header-100000-square.png")); },
       "the image needs 10000000000 pixels, over the 40000000-pixel cap"},
      {"jpeg_truncated", [] { return raster(hostile("jpeg-truncated.jpg")); },
       "not a valid JPEG file (Premature end of JPEG file)"},
      {"svg_million_elements", [] { return svg(svg_of_groups(1'000'000)); },
       "the SVG has more than 10000 elements at line 1, column 40062"},
      {"svg_entity_bomb", [] { return svg(hostile("svg-entity-bomb.svg")); },
       "the entity `l1` refers to other entities, which is not supported at line 3, column 13"},
      {"svg_external_entity",
       [] {
         TempDir d;
         const fs::path secret = d.write("secret.txt", "SECRET-CONTENT");
         // The entity is both declared and used, so a reader that loaded external entities would
         // have to put the file's text into the document. The expected answer refuses at the
         // declaration.
         const std::string doc = "<!DOCTYPE svg [<!ENTITY x SYSTEM 'file://" + secret.string() +
                                 "'>]><svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'><text>&x;</text></svg>";
         std::string answer = svg(doc);
         // Any trace of the file's content is called out in the answer, so a leak through the
         // error text would be named in the failure and not just appear as a difference.
         if (answer.find("SECRET") != std::string::npos) answer += " (the file's content shows)";
         // The column moves with the scratch path's length.
         return std::regex_replace(answer, std::regex("column [0-9]+"), "column N");
       },
       "the document declares the external entity `x`, which is never loaded at line 1, column N"},
      // Huge counts and sizes through the render road
      {"render_repeat_grid_billion",
       [] { return render_road({"{type: repeat, data: {key: rows}, grid: {columns: 1000000000, rows: 1000000000}, "
                                "cell: {items: [{type: text, text: '{name}'}]}}"}); },
       "pages 1: imposition_grid_clamped"},
      {"render_char_grid_4e9_square",
       [] { return render_road({"{type: char_grid, text: 本日, grid: {charsPerLine: 4000000000, lines: 4000000000}}"}); },
       "pages 1: char_grid_clamped"},
      {"render_600_page_tall_items",
       [] { return render_road(std::vector<std::string>(600, "{type: rect, box: {w: 10, h: 800}}")); },
       "refused: page_overflow"},
      {"render_enormous_sizes",
       [] {
         // Each item puts 1e300, finite but far beyond any page, into different style or table
         // lengths. The document is still expected to finish, with 10 pages, and the codes are
         // compared in order with repeats, so one `text_overflow` more or less fails the row.
         return render_road({"{type: text, text: '{note}', style: {fontSize: 1e300}}",
                             "{type: text, text: '{note}', style: {letterSpacing: 1e300, lineHeight: 1e300}}",
                             "{type: rect, box: {w: 100, h: 100}, style: {borderWidth: 1e300, borderRadius: 1e300}}",
                             "{type: table, data: {key: rows}, cellPadding: 1e300, row: {minHeight: 1e300}, "
                             "columns: [{label: a, data: {key: name}}]}"});
       },
       "pages 10: font_size_out_of_range, invalid_letter_spacing, line_height_out_of_range, invalid_border_width, "
       "length_out_of_range, text_overflow, text_overflow, text_overflow, text_overflow, section_overflow"},
      {"preview_largest_page_at_scale_10",
       [] { return render_road({"{type: text, text: hi}"}, 10, "page: {size: {w: 14400, h: 14400}, margin: 0}\n"); },
       "pages 1: ; preview failed raster: canvas 144000x144000px exceeds the 64000000 pixel cap"},
      // Existing PDF files
      {"pdf_prev_loop", [] { return pdf(hostile("prev-loop.pdf")); },
       "malformed PDF at byte offset 173: a cross-reference chain that points back at itself"},
      {"pdf_33_sections", [] { return pdf(hostile("prev-33-sections.pdf")); },
       "limit exceeded while reading the document: cross-reference sections in the /Prev chain (cap 32)"},
      {"pdf_billion_entries", [] { return pdf(hostile("xref-billion-entries.pdf")); },
       "limit exceeded while reading the document: cross-reference entries (cap 1048576)"},
      // The same files, and a window too big to read, through verify
      {"verify_prev_loop", [] { return verified(hostile("prev-loop.pdf")); },
       verify_document_error("malformed PDF at byte offset 173: a cross-reference chain that points back at itself")},
      {"verify_33_sections", [] { return verified(hostile("prev-33-sections.pdf")); },
       verify_document_error(
           "limit exceeded while reading the document: cross-reference sections in the /Prev chain (cap 32)")},
      {"verify_billion_entries", [] { return verified(hostile("xref-billion-entries.pdf")); },
       verify_document_error("limit exceeded while reading the document: cross-reference entries (cap 1048576)")},
      {"verify_10_mb_contents", [] { return verified(signed_with_contents(10'000'000)); },
       verify_document_error("limit exceeded while reading the signature: bytes in the signature window (cap 65536)")},
  };
  return table;
}

struct Usage {
  double cpu_seconds;
  long peak_kib;
};

Usage usage() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  // Seconds and microseconds are joined into one number: 1 s and 250,000 us give 1.25. User and
  // system time are added below, so time spent in the kernel for the row counts too, while time
  // spent waiting does not.
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  // On Linux `ru_maxrss` is in KiB and is a high-water mark that never falls. It cannot be
  // measured as a difference like the processor time, which is why the peak is compared as an
  // absolute value.
  return {seconds(u.ru_utime) + seconds(u.ru_stime), u.ru_maxrss};
}

class Hostile : public ::testing::TestWithParam<Row> {};

TEST_P(Hostile, AnswersExactlyWithinBounds) {
  const Row& row = GetParam();
  // The readings sit right around the first call, so the time bound leaves out process start and
  // the building of the table.
  const Usage before = usage();
  const std::string answer = row.answer();
  const Usage after = usage();
  EXPECT_EQ(answer, row.expected);
  EXPECT_LE(after.cpu_seconds - before.cpu_seconds, 2.0);
  // The second run is compared with the first answer and not with the expected text, so state left
  // over from the first run shows up separately from a wrong answer. It is outside the time
  // measurement.
  EXPECT_EQ(row.answer(), answer) << "a second run answers the same";
  // Usage is read again here so that the peak takes in the second run as well. The limit of 512 *
  // 1024 KiB is 512 MiB and covers everything the process has held, including the input a row
  // builds.
  EXPECT_LT(usage().peak_kib, 512L * 1024);
}

// The row's name replaces the default numeric suffix, so a row can be selected by name and keeps
// that name when others are added before it.
INSTANTIATE_TEST_SUITE_P(Rows, Hostile, ::testing::ValuesIn(rows()),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vornask::robustness
