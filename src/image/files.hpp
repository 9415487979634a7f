#pragma once
// Where image file paths are read from: a directory on disk, confined to it,
// or a map of injected files. Either way a file is read at most once per
// request, and never more than the byte cap plus one byte of it.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/asset.hpp"

namespace vornask::image {

struct FileError {
  enum class Kind : std::uint8_t {
    escapes,    // the path leaves the assets root, by its text or its real location
    unreadable, // missing, not a regular file, or a read error; `detail` says which
    too_large,  // over the byte cap; `size` is the size found, 0 when it grew while read
  };
  Kind kind;
  std::string detail;
  std::uint64_t size = 0;
};

// An absolute path, a ".." component or a NUL byte.
bool escapes_textually(std::string_view path);

class Files {
 public:
  virtual ~Files() = default;
  // The file that `path` (as written in a source) names, as an identity that
  // is the same for every path naming that file.
  virtual std::expected<std::string, FileError> resolve(std::string_view path) const = 0;
  // The bytes of a resolved file, at most `max_bytes` of them.
  virtual std::expected<Bytes, FileError> read(const std::string& identity, std::uint64_t max_bytes) const = 0;
};

// Files under a directory. Paths are confined by name and by canonical
// location, so a link inside the root that points inside it works and one
// that points out does not. A file is opened once without following a last
// link, checked to be regular and within the cap before any byte is read,
// and then read up to the cap plus one byte.
class DirectoryFiles final : public Files {
 public:
  explicit DirectoryFiles(std::filesystem::path root) : root_(std::move(root)) {}
  std::expected<std::string, FileError> resolve(std::string_view path) const override;
  std::expected<Bytes, FileError> read(const std::string& identity, std::uint64_t max_bytes) const override;

 private:
  std::filesystem::path root_;
};

using InjectedFiles = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;

// Files handed over in memory, by asset path: the path as written, else its
// lexically normal form ("./a.png" names "a.png").
class MapFiles final : public Files {
 public:
  explicit MapFiles(const InjectedFiles& files) : files_(files) {}
  std::expected<std::string, FileError> resolve(std::string_view path) const override;
  std::expected<Bytes, FileError> read(const std::string& identity, std::uint64_t max_bytes) const override;

 private:
  const InjectedFiles& files_;
};

}  // namespace vornask::image
