// One template using every item kind of the document model, read into the
// typed records; and the accessors shared by all kinds.
#include <gtest/gtest.h>

#include <string_view>

#include "model/reading.hpp"

namespace vornask::model {
namespace {

using geometry::Length;

// The order of the ten body items matters: the test compares it with a table of kinds and then
// picks each record by its index, so a new item belongs at the end or the indices must move with
// it. The line and the ellipse refer to the first text by its id `title`, and renaming that id
// means changing their expectations too.
constexpr std::string_view invoice = R"(version: 2
name: invoice
document:
  title: "Invoice {number}"
  keywords: [invoice, "2024"]
  authors: [Accounts]
styles:
  heading: {fontSize: 14}
defaults:
  locale: ja-JP
  currency: JPY
formats:
  short: {type: date, pattern: "M/d"}
sections:
  header:
    repeat: except_first_page
    height: 30
    items:
      - type: page_number
        format: "{page} of {pages}"
        box: {x: 0, y: 0, w: 100}
  body:
    type: flow
    gap: 6
    items:
      - type: text
        id: title
        text: "Invoice {no}"
        bindings:
          no: {key: invoice.number, placeholder: "-"}
        styleNames: [heading]
        style: {color: "#333333"}
        link: {url: "https://example.com/{no}"}
        mark: {data: {key: paid, equals: true}, padding: 2mm}
        ruby: [{base: 請求書, text: せいきゅうしょ}]
        rubySize: 5
      - type: text
        spans:
          - {text: "Total: "}
          - {data: {key: total, format: symbol}, style: {fontSize: 12}}
      - type: rect
        visible: {key: showFrame, collapse: true}
        box: {w: 100, h: 20}
      - type: line
        from: {x: 0, y: 0}
        to: {item: title, edge: bottom}
        style: {width: 0.5, style: dashed}
      - type: image
        src: logo.png
        fit: cover
        box: {w: 40, h: 40}
      - type: qr_code
        data: {key: url, scope: document}
        errorCorrection: high
        box: {w: 50, h: 50}
      - type: list
        data: {key: lines}
        text: "{name}"
        overflowText: "and {count} more"
      - type: checkbox
        checked: true
        data: {key: agreed}
      - type: ellipse
        anchor: title
        data: [choice, 2]
      - type: page_break
        visible: {key: flag, equals: "yes", scope: element}
  footer:
    items: []
)";

TEST(TemplateFull, EveryItemKindReadsIntoTheModel) {
  // The records below are references into `t`, so it has to stay alive and unchanged for the rest
  // of the test.
  Template t = model::testing::read_ok(invoice);
  EXPECT_EQ(t.version, Version{2.0});
  EXPECT_EQ(t.name, "invoice");
  // Reading keeps `{number}` as literal text; no placeholder is filled in at this stage.
  EXPECT_EQ(t.document.title, "Invoice {number}");
  EXPECT_EQ(t.document.keywords, (std::vector<std::string>{"invoice", "2024"}));
  EXPECT_EQ(t.document.authors, std::vector<std::string>{"Accounts"});
  ASSERT_EQ(t.styles.count("heading"), 1u);
  EXPECT_EQ(t.defaults.locale, "ja-JP");
  EXPECT_EQ(t.formats.at("short").pattern, "M/d");

  ASSERT_TRUE(t.sections.header);
  EXPECT_EQ(t.sections.header->repeat, Repeat::except_first_page);
  // A band's height is a plain number, while the widths and heights of item boxes are lengths with
  // a unit.
  EXPECT_EQ(t.sections.header->height, 30.0);
  ASSERT_EQ(t.sections.header->items.size(), 1u);
  const auto& number = t.sections.header->items[0].get<PageNumberItem>();
  EXPECT_EQ(number.format, "{page} of {pages}");
  ASSERT_TRUE(number.box);
  EXPECT_EQ(number.box->w, Length::pt(100));
  // The box writes `x`, `y` and `w` only, and the height it leaves out must stay unset rather than
  // become zero.
  EXPECT_FALSE(number.box->h);

  // `items: []` still makes a footer, one that is present and has no items.
  ASSERT_TRUE(t.sections.footer);
  EXPECT_TRUE(t.sections.footer->items.empty());

  // `std::get` throws if the body was read as another type, and GoogleTest reports the exception
  // as a failure of this test.
  const auto& flow = std::get<FlowBody>(t.sections.body.value);
  EXPECT_EQ(flow.gap, Length::pt(6));
  const ItemList& body = flow.items;
  // Guards both the loop, which indexes `kinds` by body position and would run past its ten
  // entries on a longer body, and the fixed indices used afterwards.
  ASSERT_EQ(body.size(), 10u);
  const ItemKind kinds[] = {ItemKind::text,  ItemKind::text,    ItemKind::rect,     ItemKind::line,
                            ItemKind::image, ItemKind::qr_code, ItemKind::list,     ItemKind::checkbox,
                            ItemKind::ellipse, ItemKind::page_break};
  for (std::size_t i = 0; i < body.size(); ++i) EXPECT_EQ(body[i].kind(), kinds[i]) << i;

  const auto& title = body[0].get<TextItem>();
  EXPECT_EQ(title.id, "title");
  EXPECT_EQ(title.text, "Invoice {no}");
  // The members of `Binding` are given by position: key, format, placeholder and scope. Here only
  // the key and the placeholder are written.
  EXPECT_EQ(title.bindings.at("no"), (Binding{"invoice.number", std::nullopt, "-", std::nullopt}));
  EXPECT_EQ(title.style_names, std::vector<std::string>{"heading"});
  EXPECT_EQ(title.style->color, "#333333");
  EXPECT_EQ(title.link, Link{"https://example.com/{no}"});
  ASSERT_TRUE(title.mark);
  EXPECT_EQ(title.mark->data, (MarkBinding{"paid", EqualsValue{true}, std::nullopt}));
  EXPECT_EQ(title.mark->padding, Length::physical(2, geometry::PhysicalUnit::Mm));
  EXPECT_EQ(title.ruby, (std::vector<RubyPair>{{"請求書", "せいきゅうしょ"}}));
  EXPECT_EQ(title.ruby_size, Length::pt(5));

  const auto& total = body[1].get<TextItem>();
  ASSERT_EQ(total.spans.size(), 2u);
  EXPECT_EQ(total.spans[0].text, "Total: ");
  // A span can take its content from data instead of text. `symbol` lands in the second member,
  // the format.
  EXPECT_EQ(total.spans[1].data, (Binding{"total", "symbol", std::nullopt, std::nullopt}));
  EXPECT_EQ(total.spans[1].style->font_size, Length::pt(12));

  const auto& rect = body[2].get<RectItem>();
  // `VisibleBinding` takes key, equals, scope and collapse in that order, so the final `true` is
  // the written `collapse`.
  EXPECT_EQ(rect.visible, (VisibleBinding{"showFrame", std::nullopt, std::nullopt, true}));
  EXPECT_EQ(rect.box->h, Length::pt(20));

  const auto& line = body[3].get<LineItem>();
  // An end point of a line is a variant. Writing `item` and `edge` selects the anchor alternative,
  // where the `from` point gives coordinates.
  const auto& anchor = std::get<geometry::Anchor>(line.to);
  EXPECT_EQ(anchor.item, "title");
  EXPECT_EQ(anchor.edge, geometry::AnchorEdge::bottom);
  // A line's `style` is its own record with a stroke width and kind, so `width` is a plain number
  // here and not a `Length`.
  EXPECT_EQ(line.style.width, 0.5);
  EXPECT_EQ(line.style.style, style::BorderStyleKind::dashed);

  const auto& image = body[4].get<ImageItem>();
  EXPECT_EQ(image.src, "logo.png");
  EXPECT_EQ(image.fit, ImageFit::cover);

  const auto& qr = body[5].get<QrCodeItem>();
  EXPECT_EQ(qr.data, (Binding{"url", std::nullopt, std::nullopt, BindingScope::document}));
  EXPECT_EQ(qr.error_correction, EcLevel::high);

  const auto& list = body[6].get<ListItem>();
  EXPECT_EQ(list.data.key, "lines");
  EXPECT_EQ(list.text, "{name}");
  EXPECT_EQ(list.overflow_text, "and {count} more");

  const auto& checkbox = body[7].get<CheckboxItem>();
  EXPECT_EQ(checkbox.checked, true);
  EXPECT_EQ(checkbox.data, (MarkBinding{"agreed", std::nullopt, std::nullopt}));

  const auto& ellipse = body[8].get<EllipseItem>();
  EXPECT_EQ(ellipse.anchor, "title");
  // The mark is written as the sequence `[choice, 2]`, so the key and the compared value come by
  // position. The expected value is spelled as `std::uint64_t` because `EqualsValue` keeps the
  // type of what was written, and 2 is an integer.
  EXPECT_EQ(ellipse.data, (MarkBinding{"choice", EqualsValue{std::uint64_t{2}}, std::nullopt}));

  // Read through the item's shared accessor rather than the typed record. The quoted `"yes"` has
  // to arrive as a string and not as a boolean.
  EXPECT_EQ(body[9].visible(),
            (VisibleBinding{"flag", EqualsValue{std::string("yes")}, BindingScope::element, std::nullopt}));
}

TEST(TemplateFull, IdAndVisibleForEveryKind) {
  const VisibleBinding shown{"k", std::nullopt, std::nullopt, std::nullopt};
  TableItem table;
  table.id = "t";
  table.visible = shown;
  // Building the item directly, without YAML, tests the accessors apart from the readers. The kind
  // is not passed in, so it has to follow from the type of the record.
  const Item with_table{Owned<TableItem>(table)};
  EXPECT_EQ(with_table.kind(), ItemKind::table);
  EXPECT_EQ(with_table.id(), "t");
  EXPECT_EQ(with_table.visible(), shown);

  Item line{Owned<LineItem>(LineItem{})};
  // The id is changed through the record after the item was built. `id()` must return the new
  // value, so the item may not keep a copy of its own from construction.
  line.get<LineItem>().id = "a";
  EXPECT_EQ(line.id(), "a");
  EXPECT_FALSE(line.visible());

  const Item page_break = model::testing::body_item("{type: page_break, id: b, visible: ~}");
  EXPECT_EQ(page_break.id(), "b");
  // A null `visible` reads the same as a missing one.
  EXPECT_FALSE(page_break.visible());
  // An ellipse needs nothing but its type, and an id that is not written stays unset instead of
  // becoming an empty string.
  EXPECT_FALSE(model::testing::body_item("{type: ellipse}").id());
}

}  // namespace
}  // namespace vornask::model
