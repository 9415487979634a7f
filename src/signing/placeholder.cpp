/*
 * Appends a revision that gives a PDF an empty signature field, with room for a signature to be
 * filled in later. append_signature_placeholder() checks the document, adds a signature
 * dictionary, a widget and a form, and rewrites the catalog and first page to point at them. The
 * byte range depends on the finished length, so the dictionary is first written with zeros of
 * fixed width, which are patched once the revision is complete. The layout constants and the text
 * pieces must therefore change together.
 */
#include "signing/placeholder.hpp"

#include <string>

#include "signing/document.hpp"
#include "signing/revision.hpp"

namespace vornask::signing {

namespace placeholder::objects {

namespace {

constexpr std::string_view sig_head =
    "<</Type /Sig/Filter /Adobe.PPKLite/SubFilter /adbe.pkcs7.detached/ByteRange [";
// Four ten-digit fields and three spaces, 43 bytes. The final numbers must fill exactly this
// space, or the offsets they state would no longer hold.
constexpr std::string_view byte_range_zeros = "0000000000 0000000000 0000000000 0000000000";
constexpr std::string_view contents_head = "]/Contents <";
static_assert(sig_head.size() == byte_range_offset);
static_assert(byte_range_zeros.size() == byte_range_length);
// The pieces end with the "<" that opens the hex string, so window_offset is the position of that
// bracket and not of the first digit.
static_assert(sig_head.size() + byte_range_zeros.size() + contents_head.size() == window_offset + 1);

std::string reference(std::uint32_t number) { return std::to_string(number) + " 0 R"; }

}  // namespace

void push_entry(std::string& out, std::string_view key, std::string_view value) {
  out += '/';
  out += key;
  out += ' ';
  out += value;
}

std::string signature_dictionary(std::uint64_t capacity) {
  std::string out;
  out.reserve(window_offset + 2 * capacity + 3);
  out += sig_head;
  out += byte_range_zeros;
  out += contents_head;
  // Each reserved signature byte takes two hex digits. Of the three brackets after them, the first
  // closes the hex string and the other two the dictionary.
  out.append(2 * capacity, '0');
  out += ">>>";
  return out;
}

// One dictionary serves as both form field and page annotation. Its rectangle has no area, so the
// field shows nothing on the page.
std::string widget(std::uint32_t signature, std::uint32_t page) {
  return "<</Type /Annot/Subtype /Widget/FT /Sig/Rect [0 0 0 0]/F 132/T (Signature1)/V " + reference(signature) +
         "/P " + reference(page) + ">>";
}

std::string acro_form(std::uint32_t widget) { return "<</Fields [" + reference(widget) + "]/SigFlags 3>>"; }

}  // namespace placeholder::objects

namespace {

namespace objects = placeholder::objects;

SigningError too_many_entries() { return SigningError::limit_exceeded("dictionary entries", Dict::max_entries); }

// Copies the entries as they stand and adds the form last. The caller has already refused a
// catalog with /AcroForm, so the key cannot appear twice.
std::string catalog_with_form(const Dict& catalog, std::uint32_t form) {
  std::string out = "<<";
  for (const Dict::Entry& e : catalog.entries()) objects::push_entry(out, catalog.text(e.key), catalog.text(e.value));
  objects::push_entry(out, "AcroForm", std::to_string(form) + " 0 R");
  out += ">>";
  return out;
}

std::string page_with_widget(const Dict& page, std::uint32_t widget) {
  const std::string added = std::to_string(widget) + " 0 R]";
  std::string out = "<<";
  bool annots = false;
  for (const Dict::Entry& e : page.entries()) {
    const std::string_view key = page.text(e.key);
    const std::string_view value = page.text(e.value);
    // A later duplicate /Annots that is not an array (lookups never reach
    // it) is copied as it stands: cutting its delimiters off would break
    // the file's syntax.
    if (key != "Annots" || !value.starts_with('[')) {
      objects::push_entry(out, key, value);
      continue;
    }
    annots = true;
    // Drops the outer brackets and appends the reference: "[7 0 R]" with widget 12 becomes "[7 0 R
    // 12 0 R]".
    objects::push_entry(out, key, "[" + std::string(value.substr(1, value.size() - 2)) + " " + added);
  }
  if (!annots) objects::push_entry(out, "Annots", "[" + added);
  out += ">>";
  return out;
}

}  // namespace

Result<PlaceholderOptions> PlaceholderOptions::with_contents_capacity(std::uint64_t capacity) {
  if (capacity < min_capacity || capacity > max_capacity) {
    return std::unexpected(SigningError::invalid_option("the reserved signature capacity is outside the supported range"));
  }
  return PlaceholderOptions(capacity);
}

Result<std::string> render_byte_range(const std::array<std::uint64_t, 4>& numbers) {
  std::string out;
  for (const std::uint64_t n : numbers) {
    auto digits = revision::fixed_offset(n, "a /ByteRange field");
    if (!digits) return std::unexpected(digits.error());
    if (!out.empty()) out += ' ';
    out += *digits;
  }
  return out;
}

Result<PreparedPdf> append_signature_placeholder(Bytes input, const PlaceholderOptions& options) {
  auto doc = PdfDocument::parse(input);
  if (!doc) return std::unexpected(doc.error());
  const std::uint32_t root = doc->root.number;
  auto catalog = doc->dict_at(root);
  if (!catalog) return std::unexpected(catalog.error());
  if (catalog->has("AcroForm")) {
    return std::unexpected(SigningError::unsupported("a document that already carries an interactive form (/AcroForm)"));
  }
  // The catalog gains one entry, and must still read.
  if (catalog->entries().size() == Dict::max_entries) return std::unexpected(too_many_entries());
  auto first = document::pages::first_page(*doc);
  if (!first) return std::unexpected(first.error());
  const std::uint32_t page_number = *first;
  // Catalog and page are each replaced under their own number below. If they were one object, two
  // different bodies would compete for the same number.
  if (page_number == root) {
    return std::unexpected(SigningError::unsupported("a page tree whose first page is the catalog object itself"));
  }
  auto page = doc->dict_at(page_number);
  if (!page) return std::unexpected(page.error());
  const auto annots = page->get("Annots");
  if (annots && !page->text(*annots).starts_with('[')) {
    return std::unexpected(SigningError::unsupported("a page whose /Annots is an indirect reference rather than an array"));
  }
  // An existing /Annots is extended in place, so the entry count grows only when the page has
  // none.
  if (!annots && page->entries().size() == Dict::max_entries) return std::unexpected(too_many_entries());

  RevisionBuilder builder = RevisionBuilder::new_(*doc);
  const std::uint32_t sig = builder.next_free();
  // S + 2 is the highest object written, and the new /Size one above it
  // must stay within the reader's range too.
  if (sig > max_object_number - 3) return std::unexpected(SigningError::out_of_range(0, "the next object number"));
  const std::uint64_t capacity = options.contents_capacity();
  builder.set_object(sig, objects::signature_dictionary(capacity));
  builder.set_object(sig + 1, objects::widget(sig, page_number));
  builder.set_object(sig + 2, objects::acro_form(sig + 1));
  builder.set_object(root, catalog_with_form(*catalog, sig + 2));
  builder.set_object(page_number, page_with_widget(*page, sig + 1));

  // Offsets and the total length are known only after the revision is finished, so the byte range
  // is worked out from here on.
  auto revision = std::move(builder).finish();
  if (!revision) return std::unexpected(revision.error());
  const auto body = revision->body_offset(sig);
  if (!body) return std::unexpected(SigningError::malformed(0, "the signature object that was just written"));

  const std::uint64_t start = *body + objects::window_offset;
  // The window takes in both angle brackets, hence the 2. With the body at 1,000 and a capacity of
  // 8,192, it runs from 1,131 to 17,517.
  const std::uint64_t end = start + 2 * capacity + 2;
  const std::uint64_t length = revision->bytes().size();
  if (end > length) {
    return std::unexpected(SigningError::out_of_range(start, "the reserved signature window does not lie inside the document"));
  }
  // Two offset and length pairs that cover the whole file except the window. In a file of 20,000
  // bytes, the window above gives 0, 1,131, 17,517 and 2,483.
  const std::array<std::uint64_t, 4> range{0, start, end, length - end};
  auto range_text = render_byte_range(range);
  if (!range_text) return std::unexpected(range_text.error());
  if (auto patched = revision->patch(*body + objects::byte_range_offset, *range_text); !patched) {
    return std::unexpected(patched.error());
  }
  return PreparedPdf{std::move(*revision).into_bytes(), range, start, end};
}

}  // namespace vornask::signing
