// The lexical rules every reader of the signing half shares: whitespace and
// comments, delimiters, tokens, unsigned integers and keywords.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "signing/bytes.hpp"
#include "signing/error.hpp"

namespace vornask::signing::lexer {

// NUL, TAB, LF, FF, CR and SPACE.
bool is_whitespace(std::uint8_t c);
// The whitespace bytes and % ( ) / < > [ ] { }.
bool is_delimiter(std::uint8_t c);
bool is_digit(std::uint8_t c);

// The position after any whitespace and comments from pos ("%" up to, not
// including, the next LF or CR); the end of the input at most.
std::size_t skip_whitespace(Bytes in, std::size_t pos);

// Whether the bytes at pos are exactly `literal`.
bool at(Bytes in, std::size_t pos, std::string_view literal);

// The longest run of non-delimiter bytes from pos; possibly empty.
Span read_token(Bytes in, std::size_t pos);

struct Uint {
  std::uint64_t value = 0;
  std::size_t end = 0;  // just after the last digit
};

// Skips whitespace and reads decimal digits into 64 bits. No digit is
// Malformed, a 21st digit or an overflow OutOfRange, both where the number
// begins. No delimiter is required after the digits.
Result<Uint> read_uint(Bytes in, std::size_t pos, Phrase what);

// Skips whitespace and requires the keyword's bytes there; returns the
// position after them.
Result<std::size_t> expect_keyword(Bytes in, std::size_t pos, std::string_view keyword, Phrase what);

}  // namespace vornask::signing::lexer
