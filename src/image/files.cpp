/*
 * Finds image files by path and reads their bytes, from a directory on disk or from a map in
 * memory. Both sources work in two steps: resolve checks the path and returns an identity, a
 * canonical path or a map key, and read takes that identity. DirectoryFiles::read does not compare
 * it with the root again, so it has to come from resolve.
 */
#include "image/files.hpp"

#include <algorithm>
#include <memory>

#include "platform/base/file.hpp"

namespace vornask::image {
namespace fs = std::filesystem;
namespace {

FileError escapes() { return {FileError::Kind::escapes, {}, 0}; }
FileError unreadable(std::string why) { return {FileError::Kind::unreadable, std::move(why), 0}; }
FileError too_large(std::uint64_t size) { return {FileError::Kind::too_large, {}, size}; }

bool inside(const fs::path& path, const fs::path& root) {
  // Compares whole path components, so /assets-old does not count as inside /assets. Both paths
  // must be canonical, or links and dots would defeat the comparison.
  return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

std::expected<std::vector<std::uint8_t>, FileError> read_capped(const fs::path& file, std::uint64_t max_bytes) {
  auto bytes = platform::read_capped(file, max_bytes, platform::LastLink::refuse);
  if (bytes) return std::move(*bytes);
  switch (bytes.error().kind) {
    case platform::ReadError::Kind::not_regular: return std::unexpected(unreadable("not a regular file"));
    case platform::ReadError::Kind::too_large: return std::unexpected(too_large(bytes.error().size));
    default: return std::unexpected(unreadable(bytes.error().text));
  }
}

}  // namespace

bool escapes_textually(std::string_view path) {
  // System calls end a path at the first NUL, so the name opened could differ from the one
  // checked.
  if (path.find('\0') != std::string_view::npos) return true;
  const fs::path p(path);
  // Refuses `..` anywhere, even in "a/../b.png", which would stay within the root.
  return p.has_root_path() || std::ranges::any_of(p, [](const fs::path& part) { return part == ".."; });
}

std::expected<std::string, FileError> DirectoryFiles::resolve(std::string_view path) const {
  if (escapes_textually(path)) return std::unexpected(escapes());
  std::error_code ec;
  // The root is resolved as well; if it were reached through a link, no resolved file would begin
  // with it.
  const fs::path root = fs::canonical(root_, ec);
  if (ec) return std::unexpected(unreadable("the assets directory cannot be opened (" + ec.message() + ")"));
  // Follows symbolic links, which the textual check cannot see, so the inside test has to come
  // after it. A missing file fails here as unreadable.
  const fs::path real = fs::canonical(root / fs::path(path), ec);
  if (ec) return std::unexpected(unreadable(ec.message()));
  if (!inside(real, root)) return std::unexpected(escapes());
  return real.native();
}

std::expected<Bytes, FileError> DirectoryFiles::read(const std::string& identity, std::uint64_t max_bytes) const {
  auto bytes = read_capped(identity, max_bytes);
  if (!bytes) return std::unexpected(bytes.error());
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
}

std::expected<std::string, FileError> MapFiles::resolve(std::string_view path) const {
  if (escapes_textually(path)) return std::unexpected(escapes());
  auto it = files_.find(path);
  // The exact spelling wins; only then is "./a//b.png" tried as "a/b.png".
  if (it == files_.end()) it = files_.find(fs::path(path).lexically_normal().native());
  if (it == files_.end()) return std::unexpected(unreadable("no such file among the injected files"));
  // Returns the stored key, not the path asked for, so spellings that find the same entry share
  // one identity.
  return it->first;
}

std::expected<Bytes, FileError> MapFiles::read(const std::string& identity, std::uint64_t max_bytes) const {
  const auto it = files_.find(identity);
  if (it == files_.end()) return std::unexpected(unreadable("no such file among the injected files"));
  if (it->second.size() > max_bytes) return std::unexpected(too_large(it->second.size()));
  return std::make_shared<const std::vector<std::uint8_t>>(it->second);
}

}  // namespace vornask::image
