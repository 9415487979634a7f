/*
 * Reads the text in one pass over code points and cuts it into runs. Plain characters gather in
 * pending_, or in base_ once a bar has opened a base, and a reading, a note or a line feed decides
 * where a run ends. A reading or note that fails its check goes back into pending_ with its marks,
 * and a warning is added. break_before_, placement_ and line_start_ carry what a note or line feed
 * decided over to the text that follows.
 */
#include "validate/aozora/ruby.hpp"

#include <utility>

#include "validate/aozora/chars.hpp"
#include "validate/aozora/grammar.hpp"
#include "validate/aozora/note.hpp"
#include "validate/aozora/reading.hpp"
#include "platform/utf8/utf8.hpp"

namespace vornask::validate {

namespace {

std::u32string decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto d = platform::utf8::decode_at(text, i);
    out.push_back(d.cp);
    i += d.len;
  }
  return out;
}

std::string encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t c : text) platform::utf8::append(out, c);
  return out;
}

// Single use: run() moves the result out when the text is consumed.
class Parser {
 public:
  explicit Parser(std::u32string_view text) : text_(text) {}

  RubyParse run() {
    while (pos_ < text_.size()) step(text_[pos_++]);
    // The text can end inside a base. Its characters join pending_ before the last emit, or they
    // would be lost.
    if (base_) {
      warn(RubyWarningKind::DanglingBar);
      pending_ += *base_;
      base_.reset();
    }
    emit_pending();
    return std::move(out_);
  }

 private:
  void step(char32_t c) {
    switch (c) {
      case reading_open: return on_reading();
      case bracket_open: return on_bracket();
      case bar:
      case ascii_bar:
        // In `｜a｜b《c》` the second bar comes here: `a` joins pending_ with a warning, and `b`
        // starts a new base.
        if (base_) {
          warn(RubyWarningKind::DanglingBar);
          pending_ += *base_;
        }
        base_.emplace();
        return;
      case line_feed:
        // A base cannot run across a line: carried on, its text would be
        // drawn after the line feed. One that holds text ends here,
        // dangling, in its place; an empty one carries on.
        if (base_ && !base_->empty()) {
          warn(RubyWarningKind::DanglingBar);
          pending_ += *base_;
          base_.reset();
        }
        pending_.push_back(c);
        // The line feed belongs to the run it ends. emit() copies placement_, so the reset has to
        // wait until after it.
        emit(pending_);
        pending_.clear();
        placement_.reset();
        line_start_ = true;
        return;
      default:
        line_start_ = false;
        (base_ ? *base_ : pending_).push_back(c);
        return;
    }
  }

  void on_reading() {
    const Reading r = take_reading(text_, pos_);
    const std::u32string base = take_base(pending_, base_);
    line_start_ = false;
    // On a fault the base, the opening mark and the reading go to pending_ in source order; the
    // closing mark follows only if the text had one.
    if (const auto fault = check_reading(r.closed, !base.empty(), r.text)) {
      warn(*fault);
      pending_ += base;
      pending_.push_back(reading_open);
      pending_ += r.text;
      if (r.closed) pending_.push_back(reading_close);
      return;
    }
    // Text before the base leaves first as a run of its own, which keeps the order and puts the
    // reading on the base alone.
    emit_pending();
    emit(base).reading = encode(r.text);
  }

  void on_bracket() {
    // Notes are not read inside an explicit base; the bracket becomes one of its characters.
    if (base_) {
      base_->push_back(bracket_open);
      line_start_ = false;
      return;
    }
    if (pos_ >= text_.size() || text_[pos_] != sharp) {
      pending_.push_back(bracket_open);
      line_start_ = false;
      return;
    }
    ++pos_;
    const Scanned scanned = scan_note(text_, pos_);
    if (std::holds_alternative<PageBreak>(scanned)) {
      // Text before the break has to leave before the flag is set, because emit() gives the flag
      // to the next run it makes.
      emit_pending();
      break_before_ = true;
      line_start_ = true;
      placement_.reset();
    } else if (const auto* open = std::get_if<Unterminated>(&scanned)) {
      warn(RubyWarningKind::UnterminatedNote);
      pending_ += U"［＃";
      pending_ += open->consumed;
      line_start_ = false;
    } else {
      const std::u32string& note = std::get<NoteText>(scanned).text;
      if (const auto warning = apply_note(note)) {
        out_.warnings.push_back(std::move(*warning));
        pending_ += U"［＃";
        pending_ += note;
        pending_.push_back(bracket_close);
        line_start_ = false;
      }
    }
  }

  // Acts on a well-formed note; the warning when it stays literal.
  std::optional<RubyWarning> apply_note(const std::u32string& note) {
    const Form form = classify(note);
    if (const auto* placement = std::get_if<Placement>(&form)) {
      // An accepted placement leaves line_start_ true, so a second note right behind it reaches
      // the next check. Once text has come between, this one answers first.
      if (!line_start_) return fixed(RubyWarningKind::PlacementNotAtLineStart);
      if (placement_) return fixed(RubyWarningKind::SecondPlacement);
      placement_ = *placement;
      return std::nullopt;
    }
    if (std::holds_alternative<ZeroPlacement>(form)) return fixed(RubyWarningKind::ZeroPlacement);
    if (const auto* large = std::get_if<Large>(&form)) return enlarge(*large);
    return RubyWarning{IgnoredNote{encode(note)}};
  }

  std::optional<RubyWarning> enlarge(const Large& large) {
    if (large.multiplier < 2) return fixed(RubyWarningKind::LargeFactorTooSmall);
    const std::u32string& target = large.target;
    // ends_with() holds for an empty target, which would otherwise produce an empty run.
    if (target.empty() || base_) return fixed(RubyWarningKind::LargeTargetMissing);
    // With pending_ `春の夜` and target `夜`, the tail is cut off, `春の` is emitted as it is, and `夜`
    // follows as its own run with the multiplier.
    if (pending_.ends_with(target)) {
      pending_.erase(pending_.size() - target.size());
      emit_pending();
      emit(target).large = large.multiplier;
      line_start_ = false;
      return std::nullopt;
    }
    // Reaches a run that is already out: after `夜《よる》` pending_ is empty, and a note naming `夜`
    // sets the multiplier beside the reading. The target must equal the whole run.
    if (pending_.empty() && !out_.segments.empty() && out_.segments.back().text == encode(target)) {
      out_.segments.back().large = large.multiplier;
      return std::nullopt;
    }
    return fixed(RubyWarningKind::LargeTargetMissing);
  }

  static RubyWarning fixed(RubyWarningKind kind) { return RubyWarning{kind}; }
  void warn(RubyWarningKind kind) { out_.warnings.push_back(fixed(kind)); }

  RubySegment& emit(std::u32string_view text) {
    RubySegment& run = out_.segments.emplace_back();
    run.text = encode(text);
    run.placement = placement_;
    run.break_before = std::exchange(break_before_, false);
    return run;
  }

  void emit_pending() {
    if (pending_.empty()) return;
    emit(pending_);
    pending_.clear();
  }

  std::u32string_view text_;
  std::size_t pos_ = 0;
  RubyParse out_;
  std::u32string pending_;
  std::optional<std::u32string> base_;  // collected since the last ｜
  bool break_before_ = false;
  // True from the start of the text, a line feed or a page break until text is taken in; pending_
  // is empty as long as it holds.
  bool line_start_ = true;
  std::optional<Placement> placement_;
};

}  // namespace

RubyParse parse_aozora_ruby(std::string_view text) {
  // The parser keeps a view of this string, so it has to outlive the run() call.
  const std::u32string decoded = decode(text);
  return Parser(decoded).run();
}

}  // namespace vornask::validate
