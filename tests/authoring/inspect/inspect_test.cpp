/*
 * Pins the JSON text that `inspect_json` writes for a laid-out document, its box index and its
 * margins. Each test builds the layout structures by hand, serialises them and compares the whole
 * output, so key order, indentation and number style are all part of what is checked. The `engine`
 * block is examined by itself in the first test and removed with `without_engine` everywhere else.
 * Between them the cases cover the shape kinds used here, keys that are left out when unset, and
 * numbers that JSON cannot hold.
 */
#include "authoring/inspect/inspect.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/inspect.hpp"

namespace vornask::authoring::inspect {
namespace {

using namespace layout_tree;
using testing::without_engine;

// Supplies the smallest complete document: a single page of fixed size with the title T. Tests
// that need other metadata, another page or another page height change the returned value
// afterwards, so a change to these defaults alters the expected text of every test below.
LayoutDocument one_page(std::vector<LayoutItem> items) {
  return LayoutDocument{.page_width = 595.0, .page_height = 842.0, .pages = {{std::move(items)}},
                        .metadata = {.title = "T"}};
}

TEST(InspectJson, EnvelopeOfAnEmptyPage) {
  // The box index holds one page with no boxes, which must still print as an empty list inside
  // `pages`. The four margins come out in the order given, and whole numbers gain a decimal part:
  // 25 prints as 25.0, while 25.5 stays as it is.
  const auto json = inspect_json(one_page({}), BoxIndex{{{}}}, {25, 20, 25.5, 20});
  // The check stops at the opening quote of the version, so its value may change without breaking
  // the test. The next two look for the start of the capability list and for the complete list of
  // built-in locales, leaving the rest of the capabilities open.
  EXPECT_TRUE(json.starts_with("{\n  \"engine\": {\n    \"version\": \"")) << json;
  EXPECT_NE(json.find("\",\n    \"capabilities\": [\n      \"text\",\n      \"rect\",\n"), std::string::npos);
  EXPECT_NE(json.find("\n    ],\n    \"builtinLocales\": [\n      \"ja-JP\",\n      \"en-US\"\n    ]\n  },\n"),
            std::string::npos);
  EXPECT_EQ(without_engine(json), R"({
  "document": {
    "page_width": 595.0,
    "page_height": 842.0,
    "pages": [
      {
        "items": []
      }
    ],
    "metadata": {
      "title": "T"
    }
  },
  "boxes": {
    "pages": [
      []
    ]
  },
  "margin": [
    25.0,
    20.0,
    25.5,
    20.0
  ]
})");
}

TEST(InspectJson, RectsLinesImagesAndMetadata) {
  // The two rectangles differ in what they leave unset. A missing stroke or fill is written as
  // null, while a missing dash or link has no key at all. The radius {4, 0} is also left out,
  // since a corner with one zero axis is not rounded, whereas {4, 4} is printed. The opacity 0.3f
  // must print as 0.3, not as the longer digits it would have after widening to double. The quote
  // inside the image link must come out escaped.
  auto doc = one_page({
      RectShape{.x = 1, .y = 2, .w = 3, .h = 4, .stroke_width = 0.5, .fill = Color{1, 0.5, 0}, .opacity = 0.3f,
                .radius = {4, 0}},
      RectShape{.x = 0, .y = 0, .w = 10, .h = 10, .stroke = Color{0.1f, 0, 1}, .stroke_width = 1, .radius = {4, 4},
                .dash = Dash{3, 3}},
      LineShape{.x1 = 0, .y1 = 1, .x2 = 2, .y2 = 3, .width = 0.25, .color = {0, 0, 0}},
      ImageShape{.asset_id = "file:a.png", .x = 1, .y = 1, .w = 2, .h = 2, .opacity = 1, .link = "https://e.x/\"q"},
  });
  // Replaces the metadata from `one_page` as a whole. The empty `authors` list produces no key,
  // whereas the filled keyword list is written as an array.
  doc.metadata = {.title = "Invoice", .description = "d", .keywords = {"a", "b"}, .language = "ja", .authors = {}};
  EXPECT_EQ(without_engine(inspect_json(doc, BoxIndex{{{}}})), R"({
  "document": {
    "page_width": 595.0,
    "page_height": 842.0,
    "pages": [
      {
        "items": [
          {
            "kind": "rect",
            "x": 1.0,
            "y": 2.0,
            "w": 3.0,
            "h": 4.0,
            "stroke": null,
            "stroke_width": 0.5,
            "fill": [
              1.0,
              0.5,
              0.0
            ],
            "opacity": 0.3
          },
          {
            "kind": "rect",
            "x": 0.0,
            "y": 0.0,
            "w": 10.0,
            "h": 10.0,
            "stroke": [
              0.1,
              0.0,
              1.0
            ],
            "stroke_width": 1.0,
            "fill": null,
            "opacity": 1.0,
            "radius": {
              "rx": 4.0,
              "ry": 4.0
            },
            "dash": {
              "on": 3.0,
              "off": 3.0
            }
          },
          {
            "kind": "line",
            "x1": 0.0,
            "y1": 1.0,
            "x2": 2.0,
            "y2": 3.0,
            "width": 0.25,
            "color": [
              0.0,
              0.0,
              0.0
            ],
            "opacity": 1.0
          },
          {
            "kind": "image",
            "asset_id": "file:a.png",
            "x": 1.0,
            "y": 1.0,
            "w": 2.0,
            "h": 2.0,
            "opacity": 1.0,
            "link": "https://e.x/\"q"
          }
        ]
      }
    ],
    "metadata": {
      "title": "Invoice",
      "description": "d",
      "keywords": [
        "a",
        "b"
      ],
      "language": "ja"
    }
  },
  "boxes": {
    "pages": [
      []
    ]
  },
  "margin": [
    0.0,
    0.0,
    0.0,
    0.0
  ]
})");
}

TEST(InspectJson, TextBlocksWithRunsTrimAndCombine) {
  // Sets little beyond the basics, to show what a plain block prints. The flags appear as false,
  // the letter spacing as 0.0 and the opacity as 1.0, but fallback fonts, decorations, link, trim,
  // orientation and combine get no key. The baseline is set here and printed; the second block
  // leaves it unset and has no such key.
  TextBlock plain{.style = TextStyle{
                      .font_id = "serif", .font_size = 10, .line_height = 1.4, .color = {0, 0, 0}, .baseline = 9.5}};
  // A line without runs has no `runs` key, rather than an empty list.
  plain.lines.push_back(TextLine{.text = "ab", .x = 1, .y = 2, .width = 3});
  // Fills the optional style members so that each one's key, position and spelling are fixed.
  // Enumerations are written as their keywords, such as `normal` and `upright`.
  TextBlock rich{.style = TextStyle{.font_id = "serif",
                 .fallback_ids = {"gothic"},
                 .font_size = 12,
                 .line_height = 1.5,
                 .letter_spacing = 0.5,
                 .color = {0, 0, 0},
                 .synthetic_bold = true,
                 .decorations = {{10, 0.6}},
                 .opacity = 0.5f,
                 .link = "tel:1",
                 .text_spacing_trim = style::TextSpacingTrim::normal,
                 .vertical = style::TextOrientation::upright,
                 .text_combine = style::TextCombine{style::TextCombine::Kind::digits, 2}}};
  // The run is printed from its own members and inherits nothing from the block: the style has a
  // letter spacing of 0.5, yet the run, which sets none, prints 0.0. The two forms of combining
  // also differ in shape, with `digits` and 2 written as an object {digits: 2} and `all` as a bare
  // string. The span is an index and prints as 1, without a decimal part.
  rich.lines.push_back(TextLine{.text = "12",
                                .x = 4,
                                .y = 5,
                                .width = 6,
                                .runs = {TextRun{.text = "12",
                                                 .span = 1,
                                                 .x = 0,
                                                 .width = 6,
                                                 .font_id = "gothic",
                                                 .font_size = 12,
                                                 .color = {0, 0, 0},
                                                 .synthetic_italic = true,
                                                 .combine = style::TextCombine{style::TextCombine::Kind::all}}}});
  EXPECT_EQ(without_engine(inspect_json(one_page({plain, rich}), BoxIndex{{{}}})), R"({
  "document": {
    "page_width": 595.0,
    "page_height": 842.0,
    "pages": [
      {
        "items": [
          {
            "kind": "text",
            "font_id": "serif",
            "font_size": 10.0,
            "line_height": 1.4,
            "letter_spacing": 0.0,
            "color": [
              0.0,
              0.0,
              0.0
            ],
            "synthetic_bold": false,
            "synthetic_italic": false,
            "opacity": 1.0,
            "baseline": 9.5,
            "lines": [
              {
                "text": "ab",
                "x": 1.0,
                "y": 2.0,
                "width": 3.0
              }
            ]
          },
          {
            "kind": "text",
            "font_id": "serif",
            "fallback_ids": [
              "gothic"
            ],
            "font_size": 12.0,
            "line_height": 1.5,
            "letter_spacing": 0.5,
            "color": [
              0.0,
              0.0,
              0.0
            ],
            "synthetic_bold": true,
            "synthetic_italic": false,
            "decorations": [
              {
                "offset": 10.0,
                "thickness": 0.6
              }
            ],
            "opacity": 0.5,
            "link": "tel:1",
            "text_spacing_trim": "normal",
            "vertical": "upright",
            "text_combine": {
              "digits": 2
            },
            "lines": [
              {
                "text": "12",
                "x": 4.0,
                "y": 5.0,
                "width": 6.0,
                "runs": [
                  {
                    "text": "12",
                    "span": 1,
                    "x": 0.0,
                    "width": 6.0,
                    "font_id": "gothic",
                    "font_size": 12.0,
                    "letter_spacing": 0.0,
                    "color": [
                      0.0,
                      0.0,
                      0.0
                    ],
                    "synthetic_bold": false,
                    "synthetic_italic": true,
                    "combine": "all"
                  }
                ]
              }
            ]
          }
        ]
      }
    ],
    "metadata": {
      "title": "T"
    }
  },
  "boxes": {
    "pages": [
      []
    ]
  },
  "margin": [
    0.0,
    0.0,
    0.0,
    0.0
  ]
})");
}

TEST(InspectJson, PathsClipsBoxesAndNonFiniteNumbers) {
  using namespace image;
  // JSON has no notation for NaN or infinity, so both must be written as null. One is placed in a
  // box height and the other in the page height, which covers the box index and the document
  // alike.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A clip holds items of its own, so the path inside must be written by the same rules one level
  // deeper. The radius {0, 2} has a zero axis and is left out, as for a rectangle. Each drawing
  // command becomes an object with its name as the key and its coordinates in one flat array, so
  // the curve lists six numbers; `Close` has no coordinates and is just a string.
  auto doc = one_page({ClipShape{
      .x = 0,
      .y = 0,
      .w = 5,
      .h = 5,
      .radius = {0, 2},
      .items = {PathShape{.cmds = {MoveTo{0, 0}, LineTo{1, 0}, CurveTo{1, 1, 2, 2, 3, 3}, Close{}},
                          .fill = Color{0, 0, 0},
                          .opacity = 1}},
  }});
  doc.page_height = std::numeric_limits<double>::infinity();
  // Adds a page with no items, so the document has two pages to go with the two page lists in the
  // box index below. The empty one must still appear, with an empty `items` array.
  doc.pages.push_back({});
  // The first box sets neither id, text nor flags, and none of those keys may appear for it. The
  // second sets all of them. The text metrics hold either lines or columns, and the type of the
  // vector decides which key is written. The line {0, 5, 4, 1.5, 0.5, 5} reads as x 0, width 5,
  // baseline 4, capTop 1.5, emTop 0.5 and emBottom 5. The column on the second page has y and
  // height in place of x and width, and emLeft and emRight in place of emTop and emBottom.
  const BoxIndex boxes{{
      {PlacedBox{.path = "sections.body.items[0]", .border = {0, 0, 5, 5}, .content = {1, 1, 3, 3}},
       PlacedBox{.path = "sections.body.items[1]",
                 .id = "t",
                 .border = {0, 0, 5, nan},
                 .content = {0, 0, 5, 5},
                 .text = std::vector<LineMetric>{{0, 5, 4, 1.5, 0.5, 5}},
                 .hidden = true,
                 .linked = true}},
      {PlacedBox{.path = "v",
                 .border = {0, 0, 1, 1},
                 .content = {0, 0, 1, 1},
                 .text = std::vector<ColumnMetric>{{0, 1, 0.5, 0, 1}}}},
  }};
  // Key spelling differs between the two halves and must stay so: the document part uses names
  // such as `stroke_width`, while the metrics under `boxes` use names such as `capTop`.
  EXPECT_EQ(without_engine(inspect_json(doc, boxes)), R"({
  "document": {
    "page_width": 595.0,
    "page_height": null,
    "pages": [
      {
        "items": [
          {
            "kind": "clip",
            "x": 0.0,
            "y": 0.0,
            "w": 5.0,
            "h": 5.0,
            "items": [
              {
                "kind": "path",
                "cmds": [
                  {
                    "MoveTo": [
                      0.0,
                      0.0
                    ]
                  },
                  {
                    "LineTo": [
                      1.0,
                      0.0
                    ]
                  },
                  {
                    "CurveTo": [
                      1.0,
                      1.0,
                      2.0,
                      2.0,
                      3.0,
                      3.0
                    ]
                  },
                  "Close"
                ],
                "stroke": null,
                "stroke_width": 0.0,
                "fill": [
                  0.0,
                  0.0,
                  0.0
                ],
                "opacity": 1.0
              }
            ]
          }
        ]
      },
      {
        "items": []
      }
    ],
    "metadata": {
      "title": "T"
    }
  },
  "boxes": {
    "pages": [
      [
        {
          "path": "sections.body.items[0]",
          "border": {
            "x": 0.0,
            "y": 0.0,
            "w": 5.0,
            "h": 5.0
          },
          "content": {
            "x": 1.0,
            "y": 1.0,
            "w": 3.0,
            "h": 3.0
          }
        },
        {
          "path": "sections.body.items[1]",
          "id": "t",
          "border": {
            "x": 0.0,
            "y": 0.0,
            "w": 5.0,
            "h": null
          },
          "content": {
            "x": 0.0,
            "y": 0.0,
            "w": 5.0,
            "h": 5.0
          },
          "text": {
            "lines": [
              {
                "x": 0.0,
                "width": 5.0,
                "baseline": 4.0,
                "capTop": 1.5,
                "emTop": 0.5,
                "emBottom": 5.0
              }
            ]
          },
          "hidden": true,
          "linked": true
        }
      ],
      [
        {
          "path": "v",
          "border": {
            "x": 0.0,
            "y": 0.0,
            "w": 1.0,
            "h": 1.0
          },
          "content": {
            "x": 0.0,
            "y": 0.0,
            "w": 1.0,
            "h": 1.0
          },
          "text": {
            "columns": [
              {
                "y": 0.0,
                "height": 1.0,
                "baseline": 0.5,
                "emLeft": 0.0,
                "emRight": 1.0
              }
            ]
          }
        }
      ]
    ]
  },
  "margin": [
    0.0,
    0.0,
    0.0,
    0.0
  ]
})");
}

}  // namespace
}  // namespace vornask::authoring::inspect
