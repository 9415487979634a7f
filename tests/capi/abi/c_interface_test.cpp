// The library as a host sees it: only the functions of include/vornask.h.
#include <gtest/gtest.h>
#include <vornask.h>

#include "capi/abi/handle.hpp"

#include <cstdint>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace vornask::testing;

// A request whose road reaches layout: an en-US document with the font
// packs the setup builds.
const std::string kRequest = R"({"template":"sections: {body: {type: flow}}","params":"{}","lang":"en-US",)"
                             R"("fontDirs":[")" VORNASK_TEST_DATA R"(/../../packs/fonts"]})";

TEST(CInterface, AbiVersionIsOne) { EXPECT_EQ(vornask_abi_version(), 1u); }

// Without a place for the handle there is nothing to attach an error record to, so the status is
// the only answer.
TEST(CInterface, NullOutHandleReturns1ForEveryOperation) {
  // One byte that is no valid request, PDF or key: status 1 shows that the out pointer is tested
  // before the contents are judged.
  const uint8_t* p = bytes("x");
  EXPECT_EQ(vornask_engine_info(nullptr), 1);
  EXPECT_EQ(vornask_validate(p, 1, nullptr), 1);
  EXPECT_EQ(vornask_render(p, 1, nullptr), 1);
  EXPECT_EQ(vornask_preview(p, 1, nullptr), 1);
  EXPECT_EQ(vornask_sign(p, 1, p, 1, p, 1, p, 1, nullptr), 1);
  EXPECT_EQ(vornask_sign_prepare(p, 1, p, 1, p, 1, nullptr), 1);
  EXPECT_EQ(vornask_sign_complete(p, 1, p, 1, p, 1, p, 1, nullptr), 1);
  EXPECT_EQ(vornask_verify(p, 1, p, 1, nullptr), 1);
}

TEST(CInterface, EngineInfoIsTheSameTextOnEveryCall) {
  // The pieces are joined by the compiler and break in the middle of words, so a capability may
  // span two lines. Names, order and version are compared byte for byte; adding a capability or
  // raising the version means changing this text too.
  const std::string expected =
    R"({"builtinLocales":["ja-JP","en-US"],"capabilities":["text","rect","line","image","container","ta)"
    R"(ble","repeat","repeat_flow","page_number","qr_code","list","page_break","ellipse","checkbox","te)"
    R"(xt.mark","checkbox.auto_size","inspect.text_metrics","inspect.boxes.all_items","inspect.boxes.li)"
    R"(nked","char_grid","char_grid.markup.aozora","text.ruby","char_grid.containers","repeat.breakBefo)"
    R"(re","repeat.grid.gap","repeat.cutMarks","binding.scope","table.column.cell","binding.placeholder)"
    R"(","binding.declarations","char_grid.textAlign","char_grid.markup.aozora.page_break","char_grid.m)"
    R"(arkup.aozora.large","char_grid.markup.aozora.placement","inspect.text_metrics.vertical","line.le)"
    R"(ngth","item.visible","line.anchor","ellipse.anchor","box.margin","box.padding","box.percent","bo)"
    R"(x.flex","box.grid","grid.fr","box.minmax","box.flexGrow","box.alignItems.baseline","image.fit.co)"
    R"(ver_none","image.svg.gradient","image.cells","image.opacity","margin.auto","page.margin","flow.b)"
    R"(ox.optional","page.size.presets","length.physical","length.em_rem","style.fontSize.length","styl)"
    R"(e.letterSpacing.length","flow.gap.length","grid.auto","box.flexBasis","styles","styleNames","sty)"
    R"(le.fontWeight","style.fontStyle","style.letterSpacing","style.lineBreak","style.lineBreak.strict)"
    R"(_loose","style.textSpacingTrim","style.hangingPunctuation","style.backgroundColor","style.backgr)"
    R"(oundColor.box","style.border","style.textOverflow","style.textOverflow.clip","style.overflow","s)"
    R"(tyle.verticalAlign","style.textDecoration","style.opacity","style.writingMode","style.textOrient)"
    R"(ation","style.textCombineUpright","style.textCombineUpright.all","style.writingMode.surfaces","t)"
    R"(emplate.version.scalar","text.spans","link.url","table.column.width.length","table.row.height",")"
    R"(table.style","table.keepTogether","table.boxes","table.header.hidden_boxes","table.row.condition)"
    R"(alStyles","repeat.boxes","style.border.sides","style.borderStyle","style.borderStyle.dashed_dott)"
    R"(ed","style.borderRadius","line.style","grid.span","table.headerGroups","table.mergeEmptyCells",")"
    R"(table.header.visuallyHidden","table.column.type","table.box","fonts.face.url","locale.builtin",")"
    R"(format.wareki","format.patterns.cldr","format.currency.variants","format.units.semantic","templa)"
    R"(te.defaults","template.formats","template.defaults.document","template.document.metadata","defin)"
    R"(itions.field.image","style.writingMode.block_styles","format.currency.coerce","format.number.gro)"
    R"(upSizes","table.headerGroups.style.fill","table.header.style.verticalAlign","table.style.vertica)"
    R"(lAlign","format.catalog","format.dated.declared_first","format.catalog.dropsTime","locale.facts")"
    R"(,"style.textDecoration.combined","render.pdf","preview.png","preview.raw","preview.page","inspec)"
    R"(t.boxes","mcp.stdio","mcp.inline_sources","mcp.asset_policy","mcp.examples","mcp.formats","mcp.r)"
    R"(eference","wasm.bindings","wasm.errors.typed","wasm.fonts.subset","wasm.fonts.faces","wasm.rende)"
    R"(r.pdf","capi.abi","capi.sign.external","cli.report","cli.sign.external","cli.font.add","diagnost)"
    R"(ics.args","diagnostics.parse_error","diagnostics.layout.path","definitions.schema","definitions.)"
    R"(enum.labels","style.shapes.unified","diagnostics.deprecated_syntax"],"version":"0.3.0"})";
  // Each round uses a new handle, so the second call must produce the text again from scratch.
  for (int i = 0; i < 2; ++i) {
    Handle h;
    ASSERT_EQ(vornask_engine_info(h.out()), 0);
    EXPECT_EQ(h.json(), expected);
    EXPECT_EQ(h.success(), 1u);
    // Empty, not an empty item list: this call examines no document. Validation of a clean
    // document gives `{"items":[]}` instead.
    EXPECT_EQ(h.diagnostics(), "");
    EXPECT_EQ(h.error(), "");
  }
}

// The blocks follow the order of the checks: null pointer (1), size (4), UTF-8 (2), then the
// reader (3). Where one input breaks two rules, the status tells which check came first.
TEST(CInterface, RequestChecksInOrder) {
  {
    Handle h;
    // The length is 0 here as well; it is the null pointer that makes the difference to the empty
    // text further down.
    expect_refused(vornask_validate(nullptr, 0, h.out()), h, 1,
                   record("null_argument", "`request` must not be null", "call"));
  }
  {
    // Too large is tested before UTF-8: these bytes are neither.
    std::string big(4'194'305, '\xff');
    Handle h;
    expect_refused(vornask_render(bytes(big), big.size(), h.out()), h, 4,
                   record("too_large", "`request` is 4194305 bytes, over the 4194304-byte cap", "call"));
  }
  {
    Handle h;
    // The byte c3 opens a two-byte sequence and 28 cannot continue it. The 16 bytes also stop
    // before the closing brace, so the text is not complete JSON either; status 2 shows that UTF-8
    // is tested before parsing.
    expect_refused(vornask_preview(bytes("{\"template\":\"\xc3\x28\"}"), 16, h.out()), h, 2,
                   record("invalid_utf8", "`request` is not valid UTF-8", "call"));
  }
  {
    // A non-null pointer with length 0 is an empty text, refused by the reader.
    Handle h;
    // Only the status and the kind are fixed here, not the reader's own wording for an empty text.
    EXPECT_EQ(vornask_validate(bytes("{}"), 0, h.out()), 3);
    EXPECT_NE(h.error().find(R"("kind":"invalid_request")"), std::string::npos) << h.error();
  }
  {
    Handle h;
    // Zero is the excluded lower bound of the range. Validation lays nothing out but still checks
    // `scale`, and does so before the empty template is looked at: a template fault would give
    // status 0 with diagnostics.
    std::string_view text = R"({"template":"","scale":0})";
    expect_refused(vornask_validate(bytes(text), text.size(), h.out()), h, 3,
                   record("invalid_request", "`scale` must be finite and within 0 < scale <= 10", "request"));
  }
  {
    // The given length holds the whole request: a NUL byte after the object
    // is a trailing character, not its end.
    Handle h;
    // The object takes 15 bytes, the NUL is byte 16 and `garbage` adds 7, hence 23 and an error at
    // column 16. The length must be passed to the constructor, which would otherwise stop at the
    // NUL.
    const std::string text("{\"template\":\"\"}\0garbage", 23);
    expect_refused(vornask_validate(bytes(text), text.size(), h.out()), h, 3,
                   record("invalid_request", "trailing characters at line 1 column 16", "request"));
  }
}

TEST(CInterface, ARequestOfExactlyTheCapIsRead) {
  // The added blanks alone are as many as the cap, so the cut to one byte less removes only
  // blanks, and the closing brace brings the text to exactly 4194304 bytes. One more would be
  // refused as too large.
  std::string text = R"({"template":"sections: {body: {type: flow}}")" + std::string(4'194'304, ' ');
  text.resize(4'194'304 - 1);
  text += "}";
  Handle h;
  EXPECT_EQ(vornask_validate(bytes(text), text.size(), h.out()), 0);
  EXPECT_EQ(h.success(), 1u);
  EXPECT_EQ(h.diagnostics(), R"({"items":[]})");
  EXPECT_EQ(h.error(), "");
}

TEST(CInterface, ALongRefusalIsClippedTo400Characters) {
  std::string key(500, 'k');
  std::string text = R"({")" + key + R"(":1})";
  Handle h;
  EXPECT_EQ(vornask_validate(bytes(text), text.size(), h.out()), 3);
  // The opening words and the backtick take 15 characters, so 385 of the 500 letters survive the
  // cut at 400. The closing backtick and whatever follows it are lost, and no mark shows that the
  // text was shortened.
  std::string message = "unknown field `" + key;
  EXPECT_EQ(h.error(), record("invalid_request", message.substr(0, 400), "request"));
}

TEST(CInterface, LayingOutNeedsParamsFirst) {
  // The scale is within its range, so the missing `params` is the one thing left to refuse.
  // Validation accepts a request without them, as a case further down shows.
  std::string_view no_params = R"({"template":"sections: {body: {type: flow}}","scale":2})";
  // Both functions have the same signature, so a single loop can call them through a pointer.
  for (auto op : {vornask_render, vornask_preview}) {
    Handle h;
    expect_refused(op(bytes(no_params), no_params.size(), h.out()), h, 3,
                   record("invalid_request", "`params` is required to lay out", "request"));
  }
}

// The diagnostics text without the engine source locations ("origin"),
// which move whenever the engine's code does; every item must still carry
// one, naming an engine source file and line.
std::string without_origins(std::string text) {
  // The pattern includes the comma after the field, so removing a match leaves well-formed JSON. A
  // line number may not start with 0.
  static const std::regex origin(R"re("origin":"src/[a-z0-9_/]+\.(cpp|hpp):[1-9][0-9]*",)re");
  std::size_t items = 0;
  // Items are counted by their `code` field, and the search resumes one character after each hit.
  for (std::size_t at = text.find(R"("code":")"); at != std::string::npos; at = text.find(R"("code":")", at + 1)) {
    ++items;
  }
  std::size_t origins = 0;
  // Each pass removes the match it found and searches the shortened text from its start, so the
  // loop ends when no well-formed origin is left. The match refers to the old text and must not be
  // read after the erase; both numbers are taken before it.
  for (std::smatch m; std::regex_search(text, m, origin); ++origins) {
    text.erase(static_cast<std::size_t>(m.position(0)), static_cast<std::size_t>(m.length(0)));
  }
  // Equal counts mean that no item lacks its origin. The next check catches an origin in another
  // form, which the pattern would have left in the text.
  EXPECT_EQ(origins, items) << "every diagnostic names where the engine raised it";
  EXPECT_EQ(text.find("\"origin\""), std::string::npos) << "malformed origin in " << text;
  return text;
}

// Containers nested `depth` deep in a flow body, as a template text.
std::string nested_containers(int depth) {
  // A depth of 2 gives `{type: container, items: [{type: container, items: []}]}`; a depth of 0
  // leaves the body's item list empty.
  std::string items;
  for (int i = 0; i < depth; ++i) items += "{type: container, items: [";
  for (int i = 0; i < depth; ++i) items += "]}";
  return "sections: {body: {type: flow, items: [" + items + "]}}";
}

TEST(CInterface, ValidateGivesTheDiagnosticsOfATable) {
  // The error record is the same for each refused document; what is wrong with it stands only in
  // the diagnostics.
  const std::string refused = record("document", "the engine refused this document; see the diagnostics", "validate");
  // A fragment of the request object, joined to others with commas. In the raw string `\n` stays
  // two characters and becomes a line break only when the JSON reader decodes it.
  const std::string defs = R"("definitions":"type: object\nproperties: {name: {type: string}}")";
  const std::string bound = R"("template":"sections: {body: {type: flow, items: [{type: text, data: {key: name}}]}}")";
  struct Case {
    const char* name;
    std::string request;
    uint32_t success;
    std::string diagnostics;
  };
  // Several cases carry more than one fault to fix the order of reading: definitions, then
  // template, then params. With bad definitions, the empty template and the broken params go
  // unmentioned; with a broken template, the `.nan` in the params does. In the case with an error
  // beside a warning, the error for `items[1]` comes before the warning for `items[0]`, so the
  // list does not follow the document.
  const Case cases[] = {
      {"clean", "{" + bound + "," + defs + R"(,"params":"{\"name\":\"Ada\"}"})", 1, R"({"items":[]})"},
      {"params optional; locale, directories and asset mode not looked at",
       "{" + bound + "," + defs +
           R"(,"lang":"../x","localeDirs":["/nonexistent"],"fontDirs":["/nonexistent"],"assetMode":"closed"})",
       1, R"({"items":[]})"},
      {"warnings only", "{" + bound + "," + defs + R"(,"params":"{}"})", 1,
       R"({"items":[{"args":{"key":"name","scope":""},"category":"data","code":"missing_data","message":"params do )"
       R"(not contain `name`","path":"sections.body.items[0]","severity":"warning"}]})"},
      {"an error beside a warning refuses the document",
       R"({"template":"sections: {body: {type: flow, items: [{type: text, text: hi, styleNames: [nope]}, )"
       R"({type: image}]}}"})",
       0,
       R"({"items":[{"category":"data","code":"image_source_missing","message":"image items need `src` or `data`",)"
       R"("path":"sections.body.items[1]","severity":"error"},{"args":{"name":"nope"},"category":"style","code":)"
       R"("undefined_style_name","message":"styleName `nope` is not defined in the `styles` registry","path":)"
       R"("sections.body.items[0]","severity":"warning"}]})"},
      {"a key the definitions do not declare",
       R"({"template":"sections: {body: {type: flow, items: [{type: text, data: {key: total}}]}}",)" + defs + "}", 0,
       R"({"items":[{"args":{"key":"total","source":"definitions"},"category":"data","code":"unknown_data_key",)"
       R"("message":"data key `total` is not declared in definitions","path":"sections.body.items[0]",)"
       R"("severity":"error"}]})"},
      {"template without sections", R"({"template":""})", 0,
       R"({"items":[{"args":{"detail":"missing field `sections`","path":".","what":"template"},"category":"parse",)"
       R"("code":"parse_error","message":"failed to parse template at `.`: missing field `sections`","path":".",)"
       R"("severity":"error"}]})"},
      {"template that is not YAML, before the params", R"({"template":"sections: [","params":"a: .nan"})", 0,
       R"({"items":[{"args":{"detail":"did not find expected node content, while parsing a flow node at line 2 )"
       R"(column 1","path":"","what":"input"},"category":"parse","code":"parse_error","message":"failed to parse )"
       R"(input at ``: did not find expected node content, while parsing a flow node at line 2 column 1",)"
       R"("severity":"error"}]})"},
      {"definitions first, the template is not read",
       R"({"template":"","definitions":"type: array\nproperties: {}","params":"{"})", 0,
       R"({"items":[{"args":{"detail":"the definitions root must be `type: object` with `properties`","path":"type",)"
       R"("what":"definitions"},"category":"parse","code":"parse_error","message":"failed to parse definitions at )"
       R"(`type`: the definitions root must be `type: object` with `properties`","path":"type","severity":"error"}]})"},
      {"params last", R"({"template":"sections: {body: {type: flow}}","params":"a: .nan"})", 0,
       R"({"items":[{"args":{"what":"params"},"category":"parse","code":"non_finite_number","message":"params )"
       R"(contains non-finite numbers (NaN/Infinity), which are not allowed","severity":"error"}]})"},
      {"containers as deep as admitted", R"({"template":")" + nested_containers(32) + R"("})", 1, R"({"items":[]})"},
      {"containers one level deeper", R"({"template":")" + nested_containers(33) + R"("})", 0,
       R"({"items":[{"args":{"max":32.0},"category":"limits","code":"container_depth_exceeded","message":)"
       R"("containers nest deeper than 32 levels","path":"sections.body)" +
           [] {
             // The path names the innermost container: `sections.body` followed by 33 times
             // `.items[0]`, one step for each level. 32 levels pass, and the container at level 33
             // is the one reported.
             std::string path;
             for (int i = 0; i < 33; ++i) path += ".items[0]";
             return path;
           }() +
           R"(","severity":"error"}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handle h;
    // A refused document is not a failed call: the status is 0 either way, and `success` carries
    // the verdict.
    ASSERT_EQ(vornask_validate(bytes(c.request), c.request.size(), h.out()), 0);
    EXPECT_EQ(h.success(), c.success);
    EXPECT_EQ(h.error(), c.success == 1 ? "" : refused);
    // Origins are removed on the actual side only, so the expected texts hold none and need no
    // change when engine code moves.
    EXPECT_EQ(without_origins(h.diagnostics()), c.diagnostics);
    // Validation fills the diagnostics and leaves the JSON part empty, the reverse of
    // `vornask_engine_info`.
    EXPECT_EQ(h.json(), "");
  }
}

// One argument of a PDF call: a pointer (maybe null) and a length.
struct Arg {
  const uint8_t* p;
  size_t n;
};

// Zeros enough for every length a call may read (pem cap + 1); longer
// lengths are only compared against their caps.
const uint8_t* any() {
  // Some cases pass a PDF length of 67108864 with this much shorter buffer and count on another
  // argument stopping the call. The library must therefore finish its null and length checks
  // before it reads any contents; otherwise these cases would read past the end.
  static const std::vector<uint8_t> zeros(65'537);
  return zeros.data();
}

// The parameters stand in the order in which the library checks them: PDF, key, certificate,
// passphrase.
int32_t sign(Arg pdf, Arg key, Arg cert, Arg pass, VornaskResult** out) {
  return vornask_sign(pdf.p, pdf.n, key.p, key.n, cert.p, cert.n, pass.p, pass.n, out);
}
int32_t prepare(Arg pdf, Arg cert, Arg alg, VornaskResult** out) {
  return vornask_sign_prepare(pdf.p, pdf.n, cert.p, cert.n, alg.p, alg.n, out);
}
// The algorithm comes before the signature here, and its null and length checks do too.
int32_t complete(Arg pdf, Arg cert, Arg alg, Arg sig, VornaskResult** out) {
  return vornask_sign_complete(pdf.p, pdf.n, cert.p, cert.n, alg.p, alg.n, sig.p, sig.n, out);
}
int32_t verify(Arg pdf, Arg anchors, VornaskResult** out) {
  return vornask_verify(pdf.p, pdf.n, anchors.p, anchors.n, out);
}

// The name is the one used in the message, such as `certificate`, and not the short parameter name
// of the helpers above.
std::string null_record(std::string_view name) {
  return record("null_argument", "`" + std::string(name) + "` must not be null", "call");
}
// The record gives the length the caller passed and the cap, both as plain digits, in the same
// form as for `request`.
std::string large_record(std::string_view name, size_t len, size_t cap) {
  return record("too_large",
                "`" + std::string(name) + "` is " + std::to_string(len) + " bytes, over the " + std::to_string(cap) +
                    "-byte cap",
                "call");
}

// What the operations answer once the checks passed, for arguments of zeros.
std::string not_pem() { return record("key", "the key file is not PEM text containing a private key", "sign"); }
std::string bad_algorithm() {
  // The raw string keeps the backslashes, because quotes inside a JSON string are written that
  // way.
  return record("invalid_request", R"(`algorithm` must be \"rsa-pkcs1-sha256\" or \"ecdsa-p256-sha256\")", "request");
}

// Arguments are checked one after the other, null before length, and the algorithm's UTF-8 test
// waits until the signature has passed. With the algorithm byte ff and a null signature the status
// is 1; with a signature of 8192 bytes, just at its cap, it is 2. Each cap is tried with one byte
// more: 65537 for key, certificate and anchors, 1025 for the passphrase, 65 for the algorithm and
// 8193 for the signature.
TEST(CInterface, PdfCallChecksInOrder) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the lambdas below capture nothing.
    int32_t (*call)(VornaskResult**);
    int32_t status;
    std::string record;
  };
  // The passphrase is the one optional argument of signing: a null pointer is accepted and its
  // length of 1025 is then ignored, though a real pointer with that length is refused. A key that
  // is not UTF-8 passes the call checks and is refused as not being PEM. An empty algorithm passes
  // them too and fails as an unknown name, with status 3.
  const Case cases[] = {
      {"sign pdf null", [](VornaskResult** o) { return sign({nullptr, 0}, {nullptr, 0}, {nullptr, 0}, {nullptr, 0}, o); },
       1, null_record("pdf")},
      {"sign pdf over", [](VornaskResult** o) { return sign({any(), 67'108'865}, {nullptr, 0}, {any(), 1}, {any(), 1}, o); },
       4, large_record("pdf", 67'108'865, 67'108'864)},
      {"sign key null", [](VornaskResult** o) { return sign({any(), 1}, {nullptr, 0}, {nullptr, 0}, {any(), 1}, o); },
       1, null_record("key")},
      {"sign key over", [](VornaskResult** o) { return sign({any(), 1}, {any(), 65'537}, {nullptr, 0}, {any(), 1}, o); },
       4, large_record("key", 65'537, 65'536)},
      {"sign cert null", [](VornaskResult** o) { return sign({any(), 1}, {any(), 1}, {nullptr, 0}, {any(), 1}, o); },
       1, null_record("certificate")},
      {"sign cert over", [](VornaskResult** o) { return sign({any(), 1}, {any(), 1}, {any(), 65'537}, {nullptr, 0}, o); },
       4, large_record("certificate", 65'537, 65'536)},
      {"sign passphrase over", [](VornaskResult** o) { return sign({any(), 1}, {any(), 1}, {any(), 1}, {any(), 1'025}, o); },
       4, large_record("passphrase", 1'025, 1'024)},
      {"sign null passphrase with a length",
       [](VornaskResult** o) { return sign({any(), 1}, {any(), 1}, {any(), 1}, {nullptr, 1'025}, o); }, 0, not_pem()},
      {"sign passphrase at cap, not UTF-8",
       [](VornaskResult** o) { return sign({any(), 1}, {bytes("\xff"), 1}, {any(), 1}, {any(), 1'024}, o); }, 0,
       not_pem()},
      {"prepare pdf null", [](VornaskResult** o) { return prepare({nullptr, 0}, {nullptr, 0}, {nullptr, 0}, o); }, 1,
       null_record("pdf")},
      {"prepare cert over", [](VornaskResult** o) { return prepare({any(), 1}, {any(), 65'537}, {nullptr, 0}, o); }, 4,
       large_record("certificate", 65'537, 65'536)},
      {"prepare alg null", [](VornaskResult** o) { return prepare({any(), 1}, {any(), 1}, {nullptr, 0}, o); }, 1,
       null_record("algorithm")},
      {"prepare alg over", [](VornaskResult** o) { return prepare({any(), 1}, {any(), 1}, {bytes("\xff"), 65}, o); }, 4,
       large_record("algorithm", 65, 64)},
      {"prepare alg not UTF-8", [](VornaskResult** o) { return prepare({any(), 1}, {any(), 1}, {bytes("\xff"), 1}, o); },
       2, record("invalid_utf8", "`algorithm` is not valid UTF-8", "call")},
      {"prepare empty alg", [](VornaskResult** o) { return prepare({any(), 0}, {any(), 0}, {any(), 0}, o); }, 3,
       bad_algorithm()},
      {"complete sig null before alg UTF-8",
       [](VornaskResult** o) { return complete({any(), 1}, {any(), 1}, {bytes("\xff"), 1}, {nullptr, 0}, o); }, 1,
       null_record("signature")},
      {"complete sig over",
       [](VornaskResult** o) { return complete({any(), 1}, {any(), 1}, {bytes("\xff"), 1}, {any(), 8'193}, o); }, 4,
       large_record("signature", 8'193, 8'192)},
      {"complete alg not UTF-8",
       [](VornaskResult** o) { return complete({any(), 1}, {any(), 1}, {bytes("\xff"), 1}, {any(), 8'192}, o); }, 2,
       record("invalid_utf8", "`algorithm` is not valid UTF-8", "call")},
      {"complete alg null", [](VornaskResult** o) { return complete({any(), 1}, {any(), 1}, {nullptr, 0}, {nullptr, 0}, o); },
       1, null_record("algorithm")},
      {"complete passes", [](VornaskResult** o) { return complete({any(), 1}, {any(), 1}, {any(), 1}, {any(), 1}, o); },
       3, bad_algorithm()},
      {"verify pdf over", [](VornaskResult** o) { return verify({any(), 67'108'865}, {nullptr, 0}, o); }, 4,
       large_record("pdf", 67'108'865, 67'108'864)},
      {"verify anchors null", [](VornaskResult** o) { return verify({any(), 67'108'864}, {nullptr, 0}, o); }, 1,
       null_record("anchors")},
      {"verify anchors over", [](VornaskResult** o) { return verify({any(), 1}, {any(), 65'537}, o); }, 4,
       large_record("anchors", 65'537, 65'536)},
      {"verify passes", [](VornaskResult** o) { return verify({any(), 1}, {any(), 65'536}, o); }, 0,
       record("anchors", "the trust-anchor file is not PEM text containing `CERTIFICATE` blocks", "verify")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Handle h;
    // Status 0 in the table still comes with an error record: the call itself was well formed, and
    // signing or verifying then refused its contents.
    expect_refused(c.call(h.out()), h, c.status, c.record);
  }
}

TEST(CInterface, AccessorsRefuseNullsAndWriteNothing) {
  Handle h;
  ASSERT_EQ(vornask_engine_info(h.out()), 0);
  // The outputs start with recognisable values, so a write made in spite of a refused null shows
  // up in the checks at the end.
  const uint8_t* data = bytes("untouched");
  size_t len = 42;
  // These four share one signature. The PNG accessor takes an index as well and has a test of its
  // own below.
  for (auto accessor : {vornask_result_pdf, vornask_result_json, vornask_result_diagnostics_json,
                        vornask_result_error_json}) {
    // Each line leaves out one of the three pointers while the other two are valid, so no other
    // null can explain the refusal.
    EXPECT_EQ(accessor(nullptr, &data, &len), 1);
    EXPECT_EQ(accessor(h.get(), nullptr, &len), 1);
    EXPECT_EQ(accessor(h.get(), &data, nullptr), 1);
  }
  size_t count = 42;
  uint32_t success = 42;
  EXPECT_EQ(vornask_result_page_count(nullptr, &count), 1);
  EXPECT_EQ(vornask_result_page_count(h.get(), nullptr), 1);
  EXPECT_EQ(vornask_result_success(nullptr, &success), 1);
  EXPECT_EQ(vornask_result_success(h.get(), nullptr), 1);
  // Read after all the refused calls, so one check covers every accessor that was given `len`.
  EXPECT_EQ(len, 42u);
  EXPECT_EQ(count, 42u);
  EXPECT_EQ(success, 42u);
  // The bytes are compared as text up to their terminating NUL, which shows that `data` still
  // points at the original string.
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(data)), "untouched");
}

TEST(CInterface, EmptyPartsAreNonNullWithLength0) {
  Handle h;
  ASSERT_EQ(vornask_engine_info(h.out()), 0);
  // Null and 1 are the opposite of what is expected, so the call passes only if it writes both
  // outputs.
  const uint8_t* data = nullptr;
  size_t len = 1;
  // Engine information has no PDF, yet asking for it succeeds: a missing part is reported as an
  // empty one, and a host can tell by the length alone.
  EXPECT_EQ(vornask_result_pdf(h.get(), &data, &len), 0);
  EXPECT_NE(data, nullptr);
  EXPECT_EQ(len, 0u);
  size_t count = 1;
  EXPECT_EQ(vornask_result_page_count(h.get(), &count), 0);
  EXPECT_EQ(count, 0u);
}

TEST(CInterface, PagePngTestsTheIndexBeforeTheOutputs) {
  Handle h;
  std::string_view text = R"({"template":""})";
  // The request has no `params`, so it is refused with status 3. The handle is filled all the same
  // and holds no page, which puts even index 0 out of range.
  ASSERT_EQ(vornask_render(bytes(text), text.size(), h.out()), 3);
  const uint8_t* data = nullptr;
  size_t len = 0;
  EXPECT_EQ(vornask_result_page_png(nullptr, 0, &data, &len), 1);
  // A null handle comes first of all: the answer is 1 and not 5, whatever the index and the
  // outputs are.
  EXPECT_EQ(vornask_result_page_png(nullptr, 0, nullptr, nullptr), 1);
  // The largest value is included because an index check that adds 1 would wrap round to 0 and let
  // it through.
  for (size_t index : {size_t{0}, size_t{1}, SIZE_MAX}) {
    EXPECT_EQ(vornask_result_page_png(h.get(), index, &data, &len), 5);
    // Null outputs would give status 1 in the other accessors; here the index is tested first, so
    // the answer stays 5.
    EXPECT_EQ(vornask_result_page_png(h.get(), index, nullptr, nullptr), 5);
  }
}

// There is nothing to compare: the test passes if the call returns, so a host may free a handle it
// never received.
TEST(CInterface, FreeIgnoresNull) { vornask_result_free(nullptr); }

}  // namespace
