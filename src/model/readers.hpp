// The YAML readers of the template model records. Parsing uses them; the
// record headers stay plain C++ so that code reading the records never
// compiles the YAML layer.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "model/binding.hpp"
#include "model/char_grid.hpp"
#include "model/container.hpp"
#include "model/document.hpp"
#include "model/formats.hpp"
#include "model/generated.hpp"
#include "model/item.hpp"
#include "model/items.hpp"
#include "model/link.hpp"
#include "model/marks.hpp"
#include "model/predicate.hpp"
#include "model/repeat.hpp"
#include "model/ruby.hpp"
#include "model/spans.hpp"
#include "model/table.hpp"
#include "model/table_column.hpp"
#include "model/table_row.hpp"
#include "model/template.hpp"
#include "model/visibility.hpp"
#include "platform/yaml/choice.hpp"
#include "platform/yaml/read.hpp"
#include "platform/yaml/record.hpp"

namespace vornask::model {

// ---- binding ---------------------------------------------------------------
platform::yaml::Result<BindingScope> read_binding_scope(platform::yaml::Input in);
platform::yaml::Result<Binding> read_binding(platform::yaml::Input in);
platform::yaml::Result<BindingMap> read_binding_map(platform::yaml::Input in);

// ---- char_grid -------------------------------------------------------------
platform::yaml::Result<CharGridItem> read_char_grid_item(platform::yaml::Input in);

// ---- container -------------------------------------------------------------
// Buffered content: a mapping or the sequence form of the six keys.
platform::yaml::Result<ContainerItem> read_container_item(platform::yaml::Input in);

// ---- document --------------------------------------------------------------
// The value of the template's `document` key, on the stream.
platform::yaml::Result<DocumentMeta> read_document_meta(platform::yaml::Input in);

// ---- formats ---------------------------------------------------------------
// Readers of the template's `defaults` and `formats` values, on the stream.
platform::yaml::Result<TemplateDefaults> read_template_defaults(platform::yaml::Input in);
platform::yaml::Result<NamedFormats> read_named_formats(platform::yaml::Input in);

// ---- generated -------------------------------------------------------------
platform::yaml::Result<PageBreakItem> read_page_break_item(platform::yaml::Input in);
platform::yaml::Result<PageNumberItem> read_page_number_item(platform::yaml::Input in);
platform::yaml::Result<EcLevel> read_ec_level(platform::yaml::Input in);
platform::yaml::Result<QrCodeItem> read_qr_code_item(platform::yaml::Input in);
platform::yaml::Result<ListItem> read_list_item(platform::yaml::Input in);

// ---- item ------------------------------------------------------------------
// One item, by its `type` tag (any source: band items on the stream, body
// and container items as buffered content, generic-tree nodes for parsing).
platform::yaml::Result<Item> read_item(platform::yaml::Input in);
// A sequence of items ("a sequence"); on the stream an empty value is an
// empty list.
platform::yaml::Result<ItemList> read_item_list(platform::yaml::Input in);

// ---- items -----------------------------------------------------------------
platform::yaml::Result<TextItem> read_text_item(platform::yaml::Input in);
platform::yaml::Result<RectItem> read_rect_item(platform::yaml::Input in);
platform::yaml::Result<LineItem> read_line_item(platform::yaml::Input in);
platform::yaml::Result<ImageFit> read_image_fit(platform::yaml::Input in);
platform::yaml::Result<ImageItem> read_image_item(platform::yaml::Input in);
// The same four, filling a record where it lies (an item already on the heap).
platform::yaml::Result<void> read_text_item_into(platform::yaml::Input in, TextItem& out);
platform::yaml::Result<void> read_rect_item_into(platform::yaml::Input in, RectItem& out);
platform::yaml::Result<void> read_line_item_into(platform::yaml::Input in, LineItem& out);
platform::yaml::Result<void> read_image_item_into(platform::yaml::Input in, ImageItem& out);

// ---- link ------------------------------------------------------------------
// A mapping with `url` (or its one-element sequence); a bare text is refused.
platform::yaml::Result<Link> read_link(platform::yaml::Input in);

// ---- marks -----------------------------------------------------------------
platform::yaml::Result<CheckboxItem> read_checkbox_item(platform::yaml::Input in);
platform::yaml::Result<EllipseItem> read_ellipse_item(platform::yaml::Input in);
platform::yaml::Result<TextMark> read_text_mark(platform::yaml::Input in);

// ---- predicate -------------------------------------------------------------
// A boolean, number or text; anything else fails with "`equals` must be a
// string, number, or boolean" (null never reaches it: it means no literal).
platform::yaml::Result<EqualsValue> read_equals_value(platform::yaml::Input in);
platform::yaml::Result<MarkBinding> read_mark_binding(platform::yaml::Input in);

// ---- repeat ----------------------------------------------------------------
platform::yaml::Result<RepeatItem> read_repeat_item(platform::yaml::Input in);
platform::yaml::Result<RepeatFlowItem> read_repeat_flow_item(platform::yaml::Input in);

// ---- ruby ------------------------------------------------------------------
platform::yaml::Result<RubyPair> read_ruby_pair(platform::yaml::Input in);

// ---- spans -----------------------------------------------------------------
platform::yaml::Result<Span> read_span(platform::yaml::Input in);

// ---- table -----------------------------------------------------------------
platform::yaml::Result<TableItem> read_table_item(platform::yaml::Input in);

// ---- table_column ----------------------------------------------------------
platform::yaml::Result<Column> read_column(platform::yaml::Input in);

// ---- table_row -------------------------------------------------------------
platform::yaml::Result<RowSpec> read_row_spec(platform::yaml::Input in);

// ---- template --------------------------------------------------------------
// Stream readers of the root and the records on the way to the items. Read
// from text (`yaml::from_text(text, read_template)`), a failure carries the
// reader's message, the position and path of the node whose read was under
// way and the tracked path (Error::tracked_path).
platform::yaml::Result<Template> read_template(platform::yaml::Input in);
platform::yaml::Result<Version> read_version(platform::yaml::Input in);
platform::yaml::Result<Sections> read_sections(platform::yaml::Input in);
platform::yaml::Result<Band> read_band(platform::yaml::Input in);
platform::yaml::Result<Repeat> read_repeat(platform::yaml::Input in);
// The `body` value: its `type` tag on the stream, the rest buffered.
platform::yaml::Result<Body> read_body_tag(platform::yaml::Input in);
platform::yaml::Result<FlowBody> read_flow_body(platform::yaml::Input in);
platform::yaml::Result<AbsoluteBody> read_absolute_body(platform::yaml::Input in);

// ---- visibility ------------------------------------------------------------
platform::yaml::Result<VisibleBinding> read_visible_binding(platform::yaml::Input in);

}  // namespace vornask::model
