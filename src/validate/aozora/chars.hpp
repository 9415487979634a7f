// The characters of the Aozora notation, compared as scalar values.
#pragma once

namespace vornask::validate {

inline constexpr char32_t reading_open = U'《';
inline constexpr char32_t reading_close = U'》';
inline constexpr char32_t bar = U'｜';
inline constexpr char32_t ascii_bar = U'|';
inline constexpr char32_t bracket_open = U'［';
inline constexpr char32_t sharp = U'＃';
inline constexpr char32_t bracket_close = U'］';
inline constexpr char32_t quote_open = U'「';
inline constexpr char32_t quote_close = U'」';
inline constexpr char32_t line_feed = U'\n';

}  // namespace vornask::validate
