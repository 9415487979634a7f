// A reader of textual encodings as RFC 7468 describes them: "-----BEGIN
// label-----" and "-----END label-----" lines at the start of a line around a
// strict base64 body, which may be broken by spaces, tabs and line ends
// anywhere. Text outside the blocks is ignored. Header lines (RFC 1421's
// Proc-Type and DEK-Info) are not base64 and make the block malformed.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/bytes.hpp"

namespace vornask::platform::crypto::pem {

struct Block {
  std::string label;
  SecretBytes der;
  std::size_t begin = 0;  // offset of the begin line
  std::size_t end = 0;    // offset just past the end line
};

enum class Error : std::uint8_t {
  no_block,   // no begin line at all
  malformed,  // a block without its end line, a foreign end label, a body that is not base64
  several,    // more than one block where one was wanted
};

// Every block of the text, in order.
std::expected<std::vector<Block>, Error> read_all(std::string_view text);

// The one block of a text that must hold exactly one.
std::expected<Block, Error> read_one(std::string_view text);

// Whether a begin line with this label starts any line of the text.
bool has_begin_line(std::string_view text, std::string_view label);
// How many lines of the text are begin lines with this label.
std::size_t count_begin_lines(std::string_view text, std::string_view label);

}  // namespace vornask::platform::crypto::pem
