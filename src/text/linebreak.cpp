#include "text/linebreak.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/icu/break_iterator.hpp"
#include "text/memo.hpp"
#include "text/shaping.hpp"
#include "text/shape.hpp"
#include "text/vertical.hpp"

namespace vornask::text {

namespace {

using detail::char_at;

constexpr double fit_tolerance = 1e-9;

bool is_hangable(char32_t c) {
  switch (c) {
    case 0x002C: case 0x002E: case 0x060C: case 0x06D4: case 0x3001: case 0x3002: case 0xFE50: case 0xFE51:
    case 0xFE52: case 0xFF0C: case 0xFF0E: case 0xFF61: case 0xFF64:
      return true;
    default:
      return false;
  }
}

// Spaces that neither count nor show at the end of a line (no-break spaces
// are not among them).
bool is_trailing_space(char32_t c) {
  return c == 0x20 || c == 0x09 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A && c != 0x2007) || c == 0x205F ||
         c == 0x3000;
}

// Characters after which a line must end (CR only when no LF follows).
bool is_line_break(char32_t c) {
  return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 || c == 0x2029;
}

const char* locale_of(LineBreak mode) {
  switch (mode) {
    case LineBreak::strict: return "ja@lb=strict";
    case LineBreak::loose: return "ja@lb=loose";
    default: return "ja@lb=normal";
  }
}

// The start of the code point that ends before `end`.
std::uint32_t prev_char(std::string_view s, std::uint32_t end) {
  std::uint32_t i = end - 1;
  while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80 && end - i < 4) --i;
  return i;
}

struct Opportunity {
  std::uint32_t pos;
  bool hard;
};

class Wrapper {
 public:
  Wrapper(std::span<const WrapSpan> spans, double width, HangingPunctuation hanging, const WrapOptions& options)
      : spans_(spans), width_(width > 0 ? width : 0), hanging_(hanging), options_(options) {}  // NaN: 0

  std::vector<WrappedLine> run() {
    for (const WrapSpan& s : spans_) {
      starts_.push_back(static_cast<std::uint32_t>(para_.size()));
      para_.append(s.text);
    }
    starts_.push_back(static_cast<std::uint32_t>(para_.size()));
    const auto n = static_cast<std::uint32_t>(para_.size());
    if (n == 0) return {};
    measure();
    const std::vector<std::uint32_t> hard = hard_breaks();
    if (hard.empty() && one_line()) return std::move(lines_);
    find_opportunities(hard);

    std::uint32_t pos = 0;
    std::size_t first = 0;  // the first opportunity after pos
    while (pos < n) {
      while (first < opps_.size() && opps_[first].pos <= pos) ++first;
      const std::optional<std::size_t> chosen = choose(pos, first);
      if (!chosen) {
        pos = emergency(pos, first);
        continue;
      }
      const Opportunity& opp = opps_[*chosen];
      const Fit fit = fit_of(pos, opp);
      if (fit.end == pos && !opp.hard && opp.pos < n) {
        // Only spaces before a soft break: they are dropped.
        pos = opp.pos;
        continue;
      }
      emit(pos, fit.end, fit.hang, opp.hard);
      pos = opp.pos;
    }
    return std::move(lines_);
  }

 private:
  struct Fit {
    std::uint32_t end;  // content end: line break characters and trailing spaces left out
    double hang;
    bool fits;
  };

  double measured(std::uint32_t a, std::uint32_t b) const { return prefix_[b] - prefix_[a]; }

  // The advance of every cluster, at its first byte, from shaping each span
  // whole.
  void measure() {
    prefix_.assign(para_.size() + 1, 0.0);
    span_widths_.assign(spans_.size(), 0.0);
    for (std::size_t i = 0; i < spans_.size(); ++i) {
      const WrapSpan& s = spans_[i];
      const ShapeOptions opts = options_for(s, false);
      // Summed in glyph order, as run_width and column_length sum them.
      const auto add = [&](std::uint32_t cluster, double advance) {
        prefix_[starts_[i] + cluster + 1] += advance;
        span_widths_[i] += advance;
      };
      if (options_.vertical) {
        for (const ArrangedGlyph& g :
             arrange_vertical(s.faces, s.text, s.font_size, options_.orientation, opts, 0)) {
          add(g.cluster_begin, g.advance);
        }
      } else {
        for (const ShapedGlyph& g : shape_run(s.faces, s.text, s.font_size, opts)) add(g.cluster_begin, g.advance);
      }
    }
    for (std::size_t k = 1; k < prefix_.size(); ++k) prefix_[k] += prefix_[k - 1];
  }

  ShapeOptions options_for(const WrapSpan& s, bool line_start) const {
    ShapeOptions o;
    o.letter_spacing = s.letter_spacing;
    if (options_.vertical) o.text_combine = s.combine;
    o.spacing_trim = options_.trim;
    o.line_start = line_start;
    return o;
  }

  // The positions after line break characters (after LF for CR LF).
  std::vector<std::uint32_t> hard_breaks() const {
    const auto n = static_cast<std::uint32_t>(para_.size());
    std::vector<std::uint32_t> hard;
    for (std::uint32_t i = 0; i < n;) {
      const detail::Char d = char_at(para_, i);
      i += d.len;
      if (is_line_break(d.cp) && !(d.cp == 0x0D && i < n && para_[i] == '\n')) hard.push_back(i);
    }
    return hard;
  }

  // Text that fits whole on one line needs no break iterator. Its pieces
  // are the spans as measured, unless a trimmed space or the line-start trim
  // makes a piece differ from its span; then they are shaped again.
  bool one_line() {
    const auto n = static_cast<std::uint32_t>(para_.size());
    const Fit fit = fit_of(0, Opportunity{n, false});
    if (!fit.fits) return false;
    if (fit.end < n || options_.trim == TextSpacingTrim::trim_start) {
      emit(0, fit.end, fit.hang, false);
      return true;
    }
    WrappedLine line;
    line.hang = fit.hang;
    for (std::uint32_t i = 0; i < spans_.size(); ++i) {
      const std::uint32_t len = starts_[i + 1] - starts_[i];
      if (len == 0) continue;
      line.pieces.push_back({i, 0, len, line.width, span_widths_[i]});
      line.width += span_widths_[i];
    }
    lines_.push_back(std::move(line));
    return true;
  }

  void find_opportunities(const std::vector<std::uint32_t>& hard) {
    const auto n = static_cast<std::uint32_t>(para_.size());
    // Opening a line iterator costs more than breaking a cell's text, so
    // the first face keeps one for the call.
    std::unique_ptr<platform::icu::BreakIterator> own;
    platform::icu::BreakIterator* it = nullptr;
    if (options_.mode == LineBreak::anywhere) {
      own = platform::icu::BreakIterator::characters();
    } else if (!spans_.empty() && !spans_.front().faces.empty()) {
      it = &spans_.front().faces.front()->memo().lines(locale_of(options_.mode));
    } else {
      own = platform::icu::BreakIterator::lines(locale_of(options_.mode));
    }
    if (own) it = own.get();
    it->set_text(para_);
    std::size_t h = 0;
    for (std::int32_t b = it->first_after_start(); b >= 0; b = it->next()) {
      const auto pos = static_cast<std::uint32_t>(b);
      while (h < hard.size() && hard[h] < pos) opps_.push_back({hard[h++], true});
      const bool is_hard = h < hard.size() && hard[h] == pos;
      if (is_hard) ++h;
      opps_.push_back({pos, is_hard});
    }
    while (h < hard.size()) opps_.push_back({hard[h++], true});
    if (opps_.empty() || opps_.back().pos != n) opps_.push_back({n, false});
  }

  // The line [pos, opp) measured: where its drawn content ends, what hangs,
  // and whether it fits.
  Fit fit_of(std::uint32_t pos, const Opportunity& opp) const {
    std::uint32_t end = opp.pos;
    if (opp.hard && end > pos) {
      end = prev_char(para_, end);
      if (para_[end] == '\n' && end > pos && para_[end - 1] == '\r') --end;
    }
    while (end > pos) {
      const std::uint32_t p = prev_char(para_, end);
      if (!is_trailing_space(char_at(para_, p).cp)) break;
      end = p;
    }
    const double full = measured(pos, end);
    double last = 0;  // the advance of a hangable last character
    if (hanging_ != HangingPunctuation::none && end > pos) {
      const std::uint32_t p = prev_char(para_, end);
      if (is_hangable(char_at(para_, p).cp)) last = measured(p, end);
    }
    if (full <= width_ + fit_tolerance) {
      return {end, hanging_ == HangingPunctuation::force_end ? last : 0.0, true};
    }
    if (last > 0 && full - last <= width_ + fit_tolerance) return {end, last, true};
    return {end, 0, false};
  }

  // The furthest opportunity whose line fits by measure and by reshaping.
  std::optional<std::size_t> choose(std::uint32_t pos, std::size_t first) {
    std::optional<std::size_t> best;
    for (std::size_t k = first; k < opps_.size(); ++k) {
      const Fit fit = fit_of(pos, opps_[k]);
      if (!fit.fits) break;
      best = k;
      if (opps_[k].hard || fit.hang > 0) break;
    }
    if (!best) return std::nullopt;
    for (std::size_t k = *best; k > first; --k) {
      const Fit fit = fit_of(pos, opps_[k]);
      if (shaped_width(pos, fit.end) - fit.hang <= width_ + fit_tolerance) return k;
    }
    return first;
  }

  // The pieces of [a, b), each shaped on its own as the renderers shape it;
  // the last answer is kept for the line that is then emitted.
  const std::vector<WrapPiece>& pieces(std::uint32_t a, std::uint32_t b) {
    if (cached_ && cached_a_ == a && cached_b_ == b) return cached_pieces_;
    cached_pieces_.clear();
    double x = 0;
    bool line_start = true;
    for (std::uint32_t i = 0; i < spans_.size(); ++i) {
      const std::uint32_t lo = std::max(a, starts_[i]);
      const std::uint32_t hi = std::min(b, starts_[i + 1]);
      if (lo >= hi) continue;
      const WrapSpan& s = spans_[i];
      const std::string_view text = s.text.substr(lo - starts_[i], hi - lo);
      const ShapeOptions opts = options_for(s, line_start);
      const double w = options_.vertical ? column_length(s.faces, text, s.font_size, options_.orientation, opts)
                                         : run_width(s.faces, text, s.font_size, opts);
      cached_pieces_.push_back({i, lo - starts_[i], hi - starts_[i], x, w});
      x += w;
      line_start = false;
    }
    cached_ = true;
    cached_a_ = a;
    cached_b_ = b;
    return cached_pieces_;
  }

  double shaped_width(std::uint32_t a, std::uint32_t b) {
    double w = 0;
    for (const WrapPiece& p : pieces(a, b)) w += p.width;
    return w;
  }

  // Nothing fits: the first segment is cut at the last grapheme that fits,
  // at least one grapheme.
  std::uint32_t emergency(std::uint32_t pos, std::size_t first) {
    const Opportunity& opp = opps_[first];
    const Fit fit = fit_of(pos, opp);
    if (!graphemes_) {
      graphemes_ = platform::icu::BreakIterator::characters();
      graphemes_->set_text(para_);
    }
    std::uint32_t cut = static_cast<std::uint32_t>(graphemes_->at_or_after(static_cast<std::int32_t>(pos) + 1));
    for (std::uint32_t g = cut; g < fit.end;) {
      const auto next = static_cast<std::uint32_t>(graphemes_->at_or_after(static_cast<std::int32_t>(g) + 1));
      if (next > fit.end || measured(pos, next) > width_ + fit_tolerance) break;
      cut = next;
      g = next;
    }
    if (cut >= fit.end) {
      emit(pos, fit.end, 0, opp.hard);
      return opp.pos;
    }
    emit(pos, cut, 0, false);
    return cut;
  }

  void emit(std::uint32_t pos, std::uint32_t end, double hang, bool hard) {
    WrappedLine line;
    line.hang = hang;
    line.hard_break = hard;
    line.pieces = pieces(pos, end);
    for (const WrapPiece& p : line.pieces) line.width += p.width;
    lines_.push_back(std::move(line));
  }

  std::span<const WrapSpan> spans_;
  double width_;
  HangingPunctuation hanging_;
  const WrapOptions& options_;
  std::string para_;
  std::vector<std::uint32_t> starts_;
  std::vector<double> prefix_;
  std::vector<double> span_widths_;
  std::vector<Opportunity> opps_;
  std::unique_ptr<platform::icu::BreakIterator> graphemes_;
  bool cached_ = false;
  std::uint32_t cached_a_ = 0;
  std::uint32_t cached_b_ = 0;
  std::vector<WrapPiece> cached_pieces_;
  std::vector<WrappedLine> lines_;
};

}  // namespace

std::vector<WrappedLine> wrap_spans_hung(std::span<const WrapSpan> spans, double width,
                                         HangingPunctuation hanging, const WrapOptions& options) {
  return Wrapper(spans, width, hanging, options).run();
}

}  // namespace vornask::text
