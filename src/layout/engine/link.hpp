// Link targets of texts and images: checked before they are attached, so a
// renderer only ever sees a trimmed http, https, mailto or tel URL.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "layout/engine/ctx.hpp"

namespace vornask::layout {

inline constexpr std::size_t max_link_bytes = 2048;

enum class LinkReject : std::uint8_t { empty, too_long, control_chars, unsupported_scheme };

// The trimmed URL, or why it is refused.
using LinkCheck = std::variant<std::string, LinkReject>;

LinkCheck check_link_url(std::string_view text);

// True when any of the items carries a link: a text block with a block or run
// link, an image with a link, or a clip holding such an item.
bool linked(std::span<const LayoutItem> items);

// Whether the text holds a character below U+0020 or from U+007F to U+009F.
// The text is UTF-8.
bool has_control_chars(std::string_view text);

}  // namespace vornask::layout
