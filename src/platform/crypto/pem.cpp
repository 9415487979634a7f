/*
 * Finds labelled blocks in text and decodes their bodies. Lines splits the text while keeping
 * offsets, boundary_label recognises the begin and end lines, and read_all pairs them and hands
 * the joined body to the strict base64 decoder. One malformed block fails the whole read, so
 * callers never get a partial list. The counting functions look at begin lines alone and therefore
 * also work on text that read_all refuses.
 */
#include "platform/crypto/pem.hpp"

#include <optional>

#include "platform/crypto/base64.hpp"

namespace vornask::platform::crypto::pem {
namespace {

constexpr std::string_view dashes = "-----";

struct Line {
  std::string_view text;  // without its line end
  std::size_t start;
  std::size_t next;  // start of the following line
};

// Lines end at LF, CR LF or a lone CR.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  std::optional<Line> next() {
    if (pos_ >= text_.size()) return std::nullopt;
    const std::size_t start = pos_;
    std::size_t end = text_.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text_.size();
    std::size_t next = end;
    // CR LF is consumed as one line end so that no empty line appears between the two characters.
    // At the end of the text nothing is added, and next equals the text size.
    if (next < text_.size()) next += text_[next] == '\r' && next + 1 < text_.size() && text_[next + 1] == '\n' ? 2 : 1;
    pos_ = next;
    return Line{text_.substr(start, end - start), start, next};
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

bool label_char(char c) { return c >= 0x21 && c <= 0x7E && c != '-'; }

// A label is label characters with single spaces or hyphens between them.
bool valid_label(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (label_char(s[i])) continue;
    // Requiring a label character on both sides rules out leading, trailing and doubled
    // separators. An empty label passes, since the loop has nothing to refuse.
    if ((s[i] == ' ' || s[i] == '-') && i > 0 && i + 1 < s.size() && label_char(s[i - 1]) && label_char(s[i + 1])) continue;
    return false;
  }
  return true;
}

std::string_view trim_trailing_blanks(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The label of an encapsulation boundary line with the given keyword.
std::optional<std::string_view> boundary_label(std::string_view line, std::string_view keyword) {
  // Blanks are forgiven only after the closing dashes; an indented boundary line is not
  // recognised.
  line = trim_trailing_blanks(line);
  if (!line.starts_with(dashes)) return std::nullopt;
  line.remove_prefix(dashes.size());
  if (!line.starts_with(keyword) || !line.ends_with(dashes)) return std::nullopt;
  line.remove_prefix(keyword.size());
  if (line.size() < dashes.size()) return std::nullopt;
  line.remove_suffix(dashes.size());
  if (!valid_label(line)) return std::nullopt;
  return line;
}

std::optional<std::string_view> begin_label(std::string_view line) { return boundary_label(line, "BEGIN "); }
std::optional<std::string_view> end_label(std::string_view line) { return boundary_label(line, "END "); }

}  // namespace

std::expected<std::vector<Block>, Error> read_all(std::string_view text) {
  std::vector<Block> blocks;
  Lines lines(text);
  while (auto line = lines.next()) {
    const auto label = begin_label(line->text);
    if (!label) continue;
    // The base64 text reveals as much as the bytes it encodes, so it too is gathered in storage
    // that is wiped on release and on growth.
    std::vector<char, CleansingAllocator<char>> body;
    bool closed = false;
    std::size_t end = 0;
    // Continues with the same Lines object, so the outer loop resumes after the end line. A second
    // begin line in here is taken as body text, and its hyphens then make the decoding fail.
    while (auto inner = lines.next()) {
      if (const auto closing = end_label(inner->text)) {
        if (*closing != *label) return std::unexpected(Error::malformed);
        closed = true;
        end = inner->next;
        break;
      }
      for (char c : inner->text) {
        if (c != ' ' && c != '\t') body.push_back(c);
      }
    }
    if (!closed) return std::unexpected(Error::malformed);
    auto der = base64::decode_secret(std::string_view(body.data(), body.size()));
    if (!der) return std::unexpected(Error::malformed);
    // The offsets cover both boundary lines and the line end after the last, so begin and end cut
    // the whole block out of the text. An empty body gives a block with empty der.
    blocks.push_back(Block{std::string(*label), std::move(*der), line->start, end});
  }
  return blocks;
}

std::expected<Block, Error> read_one(std::string_view text) {
  auto blocks = read_all(text);
  if (!blocks) return std::unexpected(blocks.error());
  // Any malformed block has already been reported by read_all, so these two checks count only
  // blocks that decoded.
  if (blocks->empty()) return std::unexpected(Error::no_block);
  if (blocks->size() > 1) return std::unexpected(Error::several);
  return std::move(blocks->front());
}

bool has_begin_line(std::string_view text, std::string_view label) { return count_begin_lines(text, label) > 0; }

std::size_t count_begin_lines(std::string_view text, std::string_view label) {
  std::size_t n = 0;
  Lines lines(text);
  while (auto line = lines.next()) {
    if (const auto found = begin_label(line->text); found && *found == label) ++n;
  }
  return n;
}

}  // namespace vornask::platform::crypto::pem
