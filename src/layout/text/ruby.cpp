// Ruby readings: matched against the drawn text, centred over (beside) the
// shaped extent of their base, shrunk towards a floor when wider than it,
// and cut in proportion when the base wraps. Each line's part of a reading
// is its own block, so a split text carries exactly its lines' readings.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "layout/text/typeset.hpp"
#include "platform/icu/break_iterator.hpp"
#include "text/shape.hpp"
#include "text/vertical.hpp"

namespace vornask::layout::typeset {
namespace {

using diagnostics::Diagnostic;
using diagnostics::DiagnosticCode;

// Entries past this count are ignored without a diagnostic.
constexpr std::size_t max_ruby_entries = 256;
constexpr std::size_t max_ruby_chars = 64;
constexpr double ruby_floor = 4;
constexpr double overhang_tolerance = 0.01;

// Counts characters by skipping UTF-8 continuation bytes, those of the form 10xxxxxx. A two-byte
// character such as C3 A9 counts once.
std::size_t char_count(std::string_view s) {
  std::size_t n = 0;
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// One cluster of a drawn line: where it starts in the joined text and the
// inline extent it covers.
struct ClusterSpan {
  std::uint32_t at = 0;
  double lo = 0, hi = 0;
};

// The part of a base on one line.
struct BasePart {
  std::size_t line = 0;
  double lo = 0, hi = 0;
};

// Finds each base in the joined text, maps its bytes to extents on the drawn lines and adds the
// readings to `out`. It keeps references to its arguments, so it must not outlive the place_ruby
// call that creates it.
class RubySetter {
 public:
  RubySetter(Ctx& ctx, const Para& p, const Setting& s, Laid& out) : ctx_(ctx), p_(p), s_(s), out_(out) {
    runs_ = runs_of(p);
    // Joined in run order, so an offset found here can be compared directly with the byte ranges
    // in `s.drawn`.
    for (const RunStyle& r : runs_) joined_ += r.text;
    clusters_.resize(s.block.lines.size());
    // Readings shrink along with a block that was shrunk to fit.
    size_ = p.ruby_size * s.scale;
  }

  // Pairs must come in text order, since the search resumes after the previous match. Two pairs
  // with the same base therefore take its first and second occurrence. A skipped or unmatched pair
  // leaves the search position where it was.
  void run() {
    std::size_t from = 0;
    const std::size_t n = std::min(p_.ruby.size(), max_ruby_entries);
    for (std::size_t i = 0; i < n; ++i) {
      const model::RubyPair& pair = p_.ruby[i];
      if (pair.base.empty() || pair.text.empty() || char_count(pair.base) > max_ruby_chars ||
          char_count(pair.text) > max_ruby_chars) {
        continue;
      }
      const std::size_t at = joined_.find(pair.base, from);
      if (at == std::string::npos) {
        ctx_.diagnostics.push(Diagnostic::new_(DiagnosticCode::ruby_base_not_found).arg("base", pair.base));
        continue;
      }
      from = at + pair.base.size();
      place(static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(from), pair.text);
    }
  }

 private:
  // Length along the line or down the column, without letter spacing, as ruby_block_record sets
  // none either.
  double reading_length(std::string_view text, double size) const {
    const auto chain = p_.block.chain.chain();
    if (p_.vertical) return vornask::text::column_length(chain, text, size, p_.orientation, {});
    return vornask::text::run_width(chain, text, size, {});
  }

  // Shapes a line on first use and keeps the result, as several readings may share a line. The
  // optional tells a line not yet shaped from one without clusters.
  const std::vector<ClusterSpan>& clusters(std::size_t line_index) {
    auto& cached = clusters_[line_index];
    if (cached) return *cached;
    cached.emplace();
    const auto& line = s_.block.lines[line_index];
    const auto& drawn = s_.drawn[line_index];
    for (std::size_t j = 0; j < drawn.size(); ++j) {
      const DrawnRun& d = drawn[j];
      const RunStyle& r = runs_[d.span];
      // In rich text the runs of a line are parallel to its drawn ranges; a plain line has its
      // whole text in one string.
      const std::string_view text = p_.rich ? std::string_view(line.runs[j].text) : std::string_view(line.text);
      vornask::text::ShapeOptions options;
      options.letter_spacing = r.letter_spacing * s_.scale;
      options.spacing_trim = p_.trim;
      options.line_start = j == 0;
      const std::uint32_t shown = d.end - d.begin;  // an ellipsis after it is not the base's
      const auto add = [&](std::uint32_t cluster, double lo, double hi) {
        if (cluster < shown) cached->push_back({d.begin + cluster, lo, hi});
      };
      if (p_.vertical) {
        options.text_combine = r.combine;
        const double origin = line.y + (p_.rich ? line.runs[j].x : 0);
        for (const auto& g :
             vornask::text::arrange_vertical(r.chain.chain(), text, r.size, p_.orientation, options, s_.pitch)) {
          add(g.cluster_begin, origin + g.y, origin + g.y + g.advance);
        }
      } else {
        // A run's x already includes the line's offset, so `line.x` is added for plain text only.
        const double origin = p_.rich ? line.runs[j].x : line.x;
        for (const auto& g : vornask::text::shape_run(r.chain.chain(), text, r.size * s_.scale, options)) {
          add(g.cluster_begin, origin + g.pen_x, origin + g.pen_x + g.advance);
        }
      }
    }
    return *cached;
  }

  // One part for each line that shows some of the bytes from `begin` up to `end`. A cluster
  // belongs to the base if it starts in that range.
  std::vector<BasePart> parts_of(std::uint32_t begin, std::uint32_t end) {
    std::vector<BasePart> parts;
    for (std::size_t i = 0; i < s_.drawn.size(); ++i) {
      const auto& drawn = s_.drawn[i];
      if (drawn.empty() || drawn.back().end <= begin || drawn.front().begin >= end) continue;
      BasePart part{i, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
      for (const ClusterSpan& c : clusters(i)) {
        if (c.at < begin || c.at >= end) continue;
        part.lo = std::min(part.lo, c.lo);
        part.hi = std::max(part.hi, c.hi);
      }
      // The infinities are still in place, with `lo` above `hi`, when no cluster matched; such a
      // line adds no part.
      if (part.lo <= part.hi) parts.push_back(part);
    }
    return parts;
  }

  // The reading cut at grapheme boundaries in proportion to the parts'
  // lengths.
  std::vector<std::string> split(const std::string& reading, const std::vector<BasePart>& parts, double total) {
    // A base on one line keeps its reading whole and needs no break iterator.
    if (parts.size() == 1) return {reading};
    if (!graphemes_) graphemes_ = platform::icu::BreakIterator::characters();
    graphemes_->set_text(reading);
    std::vector<std::uint32_t> cuts{0};
    for (std::int32_t b = graphemes_->first_after_start(); b >= 0; b = graphemes_->next()) {
      cuts.push_back(static_cast<std::uint32_t>(b));
    }
    const double count = static_cast<double>(cuts.size() - 1);
    std::vector<std::string> out;
    double done = 0;
    std::size_t last = 0;
    for (std::size_t k = 0; k < parts.size(); ++k) {
      done += parts[k].hi - parts[k].lo;
      std::size_t next = cuts.size() - 1;
      if (k + 1 < parts.size() && total > 0) {
        // Parts 30 and 10 long with 4 graphemes cut at round(30 / 40 * 4) = 3, so the lines get 3
        // and 1. The lower bound stops a cut from moving backwards, and the last part takes
        // whatever remains.
        next = std::clamp(static_cast<std::size_t>(std::lround(done / total * count)), last, cuts.size() - 1);
      }
      out.push_back(reading.substr(cuts[last], cuts[next] - cuts[last]));
      last = next;
    }
    return out;
  }

  // The size is settled once for the whole base, so the pieces of a wrapped reading match.
  void place(std::uint32_t begin, std::uint32_t end, const std::string& reading) {
    const std::vector<BasePart> parts = parts_of(begin, end);
    if (parts.empty()) return;  // the base is not drawn (cut off)
    double base = 0;
    for (const BasePart& part : parts) base += part.hi - part.lo;
    double size = size_;
    const double natural = reading_length(reading, size);
    if (!(natural > 0)) return;
    // A base without extent leaves nothing to scale against, so the reading goes to the floor size
    // and counts as overflowing.
    if (!(base > 0)) {
      size = std::min(size, ruby_floor);
      out_.ruby_overflow = true;
    } else if (natural > base) {
      // At size 5, a reading 30 long over a base of 24 shrinks to 4. Over a base of 15 it would
      // need 2.5, so it stops at the floor of 4. The outer minimum keeps a size that was already
      // below the floor from growing.
      size = std::min(size, std::max(ruby_floor, size * base / natural));
      if (reading_length(reading, size) - base > overhang_tolerance) out_.ruby_overflow = true;
    }
    const std::vector<std::string> pieces = split(reading, parts, base);
    for (std::size_t k = 0; k < parts.size(); ++k) {
      // A short reading over several lines can leave a part with no graphemes.
      if (pieces[k].empty()) continue;
      const BasePart& part = parts[k];
      const double length = reading_length(pieces[k], size);
      // A piece longer than its part starts before it and sticks out equally at both ends.
      const double start = part.lo + (part.hi - part.lo - length) / 2;
      const auto& line = s_.block.lines[part.line];
      TextBlock block = ruby_block_record(p_, size);
      layout_tree::TextLine text;
      text.text = pieces[k];
      text.width = length;
      if (p_.vertical) {
        // The right edge of the base's em box: x 100, pitch 20 and size 10 give 115.
        text.x = line.x + s_.pitch / 2 + s_.size / 2;
        text.y = start;
      } else {
        text.x = start;
        // The reading's bottom edge touches the top of the base's em box.
        text.y = line.y + s_.baseline - s_.em.ascent - size;
      }
      block.lines.push_back(std::move(text));
      // Both lists grow together, so clip_laid can find the line of a reading.
      out_.ruby.push_back(std::move(block));
      out_.ruby_lines.push_back(part.line);
    }
  }

  Ctx& ctx_;
  const Para& p_;
  const Setting& s_;
  Laid& out_;
  std::span<const RunStyle> runs_;
  std::string joined_;
  double size_ = 0;
  std::vector<std::optional<std::vector<ClusterSpan>>> clusters_;
  std::unique_ptr<platform::icu::BreakIterator> graphemes_;
};

}  // namespace

// Must run once the lines have their final positions and before the block is moved out of `s`,
// since extents are taken from its lines.
void place_ruby(Ctx& ctx, const Para& para, const Setting& s, Laid& out) {
  if (para.ruby.empty()) return;
  RubySetter(ctx, para, s, out).run();
}

}  // namespace vornask::layout::typeset
