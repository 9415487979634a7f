/*
 * Serialises parsed YAML nodes as flow-style text, together with the string quoting this needs.
 * FlowWriter works in two passes over the same nodes: note records which are reached again, then
 * append writes the text. The order matters because an anchor stands at a node's first appearance,
 * before append could have met the second. Both passes recurse through sequences and mappings and
 * know nodes by address, so the nodes must stay in place between them.
 */
#include "platform/yaml/write.hpp"

#include <cmath>

#include "platform/utf8/utf8.hpp"
#include "platform/yaml/error.hpp"

namespace vornask::platform::yaml {

namespace {

namespace yaml = platform::yaml;

// Each value listed is at most 0xFFFF, which is what lets append_hex write exactly four digits.
bool needs_escape(char32_t c) {
  return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0xFEFF ||
         c == 0xFFFE || c == 0xFFFF;
}

void append_hex(std::string& out, char32_t c) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) {
    out += digits[(c >> shift) & 0xF];
  }
}

void append_float(std::string& out, double value) {
  if (std::isnan(value)) {
    out += ".nan";
  } else if (std::isinf(value)) {
    out += value < 0 ? "-.inf" : ".inf";
  } else {
    out += yaml::float_text(value);
  }
}

void append_scalar(std::string& out, const yaml::Node& node) {
  switch (node.kind()) {
    case yaml::Kind::Null: out += "null"; return;
    case yaml::Kind::Bool: out += node.boolean() ? "true" : "false"; return;
    case yaml::Kind::UInt: out += std::to_string(node.unsigned_value()); return;
    case yaml::Kind::NegInt: out += std::to_string(node.negative_value()); return;
    case yaml::Kind::Float: append_float(out, node.float_value()); return;
    default: append_quoted(out, node.text()); return;
  }
}

}  // namespace

void append_quoted(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    const auto d = platform::utf8::decode_at(text, i);
    if (d.cp == '"' || d.cp == '\\') {
      out += '\\';
      out += static_cast<char>(d.cp);
    } else if (needs_escape(d.cp)) {
      append_hex(out, d.cp);
    } else {
      // Copies the character's original bytes, so multi-byte text passes through without being
      // encoded again.
      out.append(text.substr(i, d.len));
    }
    i += d.len;
  }
  out += '"';
}

void FlowWriter::note(const yaml::Node& node) {
  const auto [it, first] = shared_.try_emplace(&node, false);
  // Stopping here means shared children are not walked again below a repeated parent; the parent's
  // alias already covers them.
  if (!first) {
    it->second = true;
    return;
  }
  if (node.kind() == yaml::Kind::Sequence) {
    for (std::size_t i = 0; i < node.size(); ++i) {
      note(node.element(i));
    }
  } else if (node.kind() == yaml::Kind::Mapping) {
    for (std::size_t i = 0; i < node.size(); ++i) {
      note(node.key(i));
      note(node.value(i));
    }
  }
}

void FlowWriter::append(std::string& out, const yaml::Node& node) {
  const auto shared = shared_.find(&node);
  if (shared != shared_.end() && shared->second) {
    // The size is read before the insertion, so anchors count from 0: "&a0" first, "*a0" after
    // that.
    const auto [anchor, first] = anchors_.try_emplace(&node, anchors_.size());
    out += first ? "&a" : "*a";
    out += std::to_string(anchor->second);
    if (!first) {
      return;
    }
    out += ' ';
  }
  if (node.tagged()) {
    // A tag without a leading "!" was written verbatim and reads back so.
    if (node.local_tag()) {
      out += node.tag();
    } else {
      out += "!<";
      out += node.tag();
      out += '>';
    }
    out += ' ';
  }
  if (node.kind() == yaml::Kind::Sequence) {
    out += '[';
    for (std::size_t i = 0; i < node.size(); ++i) {
      out += i == 0 ? "" : ", ";
      append(out, node.element(i));
    }
    out += ']';
  } else if (node.kind() == yaml::Kind::Mapping) {
    append_flow_mapping(
        out, node.size(), [&](std::size_t i) { append(out, node.key(i)); },
        [&](std::size_t i) { append(out, node.value(i)); });
  } else {
    append_scalar(out, node);
  }
}

}  // namespace vornask::platform::yaml
