// Files as the tool reads and writes them: inputs are regular files under
// the engine's text cap, read without following a FIFO or device; pages are
// replaced whole through a temporary file beside them.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace vornask::author {

// The engine's cap on a template, definitions or pack text, in bytes.
inline constexpr std::uint64_t input_cap = 16'777'216;

// The file's bytes, or the one-line reason it was refused.
std::expected<std::string, std::string> read_input(const std::filesystem::path& path);

// Replaces the file's content by `text` (a temporary file, then a rename).
std::expected<void, std::string> replace_file(const std::filesystem::path& path, std::string_view text);

// A path as messages quote it.
std::string quoted(const std::filesystem::path& path);

}  // namespace vornask::author
