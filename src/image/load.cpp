/*
 * Turns one source text into an asset or into a failure told as diagnostics. load() gets an
 * Outcome from load_uncached(), which classifies the text and passes it to load_file() or, for
 * inline content, to from_bytes(), where file bytes end up too. Those steps only fill the Outcome;
 * load() alone writes to the diagnostics and applies the origin. That split lets files_seen_ keep
 * the Outcome of a file by its identity and reuse it for another path or origin.
 */
#include "image/load.hpp"

#include "image/decode.hpp"
#include "image/source.hpp"
#include "image/svg/svg.hpp"

namespace vornask::image {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

// How a source is named in messages: a path as written, the start of an
// inline text.
std::string label_of(const Source& s) {
  if (s.kind == SourceKind::file) return std::string(s.text);
  constexpr std::size_t shown = 32;
  return s.text.size() > shown ? std::string(s.text.substr(0, shown)) + "…" : std::string(s.text);
}

}  // namespace

std::shared_ptr<const Asset> Loader::load(std::string_view source, Origin origin, diagnostics::Diagnostics& out) {
  Outcome outcome = load_uncached(source);
  if (outcome.code) {
    out.push(Diagnostic::new_(*outcome.code).arg(outcome.arg_name, outcome.arg));
  } else if (!outcome.asset) {
    const auto code = origin == Origin::template_ ? DiagnosticCode::invalid_image_asset : DiagnosticCode::invalid_image_data;
    // Without a label the reason is a whole sentence; with one it carries its own leading space,
    // so the label "a.gif" and the reason " has no pixels (0 x 5)" join into one readable
    // sentence.
    const std::string detail = outcome.label.empty() ? outcome.why : "image `" + outcome.label + "`" + outcome.why;
    out.push(Diagnostic::new_(code).arg("detail", detail));
  }
  for (const std::string& w : outcome.warnings) out.push(Diagnostic::new_(DiagnosticCode::svg_unsupported).arg("detail", w));
  return outcome.asset;
}

Loader::Outcome Loader::load_uncached(std::string_view text) {
  const Source source = classify(text);
  switch (source.kind) {
    case SourceKind::remote: return Outcome::refused(DiagnosticCode::remote_asset_unsupported, "url", std::string(source.text));
    case SourceKind::file: return load_file(source.text);
    case SourceKind::svg_markup:
      return from_bytes(std::make_shared<const std::vector<std::uint8_t>>(source.text.begin(), source.text.end()),
                        label_of(source));
    case SourceKind::data_uri: {
      auto bytes = decode_data_uri(source.text);
      if (!bytes) return Outcome::invalid(label_of(source), " is not a valid data URI: " + bytes.error());
      return from_bytes(std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)), label_of(source));
    }
  }
  return {};
}

Loader::Outcome Loader::load_file(std::string_view path) {
  const std::string label(path);
  // Blank-only text ends here too, since classify() trims it. The test precedes the one on files_,
  // so an empty source is reported as such even without an assets directory.
  if (path.empty()) return Outcome::invalid({}, "an image source is empty");
  if (files_ == nullptr) return Outcome::refused(DiagnosticCode::assets_root_missing, "path", label);
  const auto identity = files_->resolve(path);
  // Words an error from either resolve() or read() with the path of this call.
  const auto failed = [&](const FileError& e) -> Outcome {
    switch (e.kind) {
      case FileError::Kind::escapes: return Outcome::refused(DiagnosticCode::asset_traversal, "path", label);
      case FileError::Kind::too_large:
        return Outcome::invalid(label, e.size > 0 ? " is " + std::to_string(e.size) + " bytes, over the " +
                                                        std::to_string(policy_.max_bytes) + "-byte cap"
                                                  : " grew past the " + std::to_string(policy_.max_bytes) +
                                                        "-byte cap while it was read");
      case FileError::Kind::unreadable: return Outcome::invalid(label, " could not be read: " + e.detail);
    }
    return {};
  };
  // A path that fails to resolve has no identity to be remembered under, so it is resolved afresh
  // each time.
  if (!identity) return failed(identity.error());
  if (const auto seen = files_seen_.find(*identity); seen != files_seen_.end()) {
    // A copy, because the stored outcome must keep its fields for the next path; the asset itself
    // is shared through its pointer.
    Outcome again = seen->second;
    again.warnings.clear();
    if (!again.label.empty()) again.label = label;  // the failure in this source's own words
    return again;
  }
  const auto bytes = files_->read(*identity, policy_.max_bytes);
  Outcome outcome = bytes ? from_bytes(*bytes, label) : failed(bytes.error());
  // Failures are kept as well as assets, so a broken file is not read and decoded again.
  files_seen_.emplace(*identity, outcome);
  return outcome;
}

Loader::Outcome Loader::from_bytes(const Bytes& bytes, const std::string& label) {
  const auto invalid = [&](std::string why) { return Outcome::invalid(label, std::move(why)); };
  // Markup and data URIs arrive here without passing through Files::read(), so this test is what
  // holds them to the byte cap; for a data URI it is the decoded size that counts.
  if (bytes->size() > policy_.max_bytes) {
    return invalid(" is " + std::to_string(bytes->size()) + " bytes, over the " + std::to_string(policy_.max_bytes) +
                   "-byte cap");
  }
  const auto kind = sniff(*bytes);
  if (!kind) return invalid(" is not a PNG, JPEG, GIF, WebP or SVG image");

  if (const auto format = raster_format(*kind)) {
    const auto size = raster_size(*format, *bytes);
    if (!size) return invalid(" could not be decoded: " + size.error().message);
    const std::string dims = std::to_string(size->width) + " x " + std::to_string(size->height);
    if (size->width == 0 || size->height == 0) return invalid(" has no pixels (" + dims + ")");
    if (size->work > policy_.max_pixels) {
      return invalid(" is " + dims + " pixels, over the " + std::to_string(policy_.max_pixels) + "-pixel cap");
    }
    // One full decode proves the data sound; the pixels are dropped.
    if (const auto trial = decode_raster(*format, *bytes, policy_.max_pixels); !trial) {
      return invalid(" could not be decoded: " + trial.error().message);
    }
    return Outcome::loaded(Asset{RasterAsset{bytes, size->width, size->height, *format}});
  }

  auto drawing = svg::read_svg(*bytes, {policy_.svg_max_elements, policy_.svg_max_depth});
  if (!drawing) return invalid(" is refused as SVG: " + drawing.error());
  return Outcome::loaded(Asset{std::move(drawing->asset)}, std::move(drawing->unsupported));
}

}  // namespace vornask::image
