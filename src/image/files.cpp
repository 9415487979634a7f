#include "image/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

namespace vornask::image {
namespace fs = std::filesystem;
namespace {

FileError escapes() { return {FileError::Kind::escapes, {}, 0}; }
FileError unreadable(std::string why) { return {FileError::Kind::unreadable, std::move(why), 0}; }
FileError too_large(std::uint64_t size) { return {FileError::Kind::too_large, {}, size}; }

bool inside(const fs::path& path, const fs::path& root) {
  return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

std::expected<std::vector<std::uint8_t>, FileError> read_capped(const fs::path& file, std::uint64_t max_bytes) {
  // Non-blocking, so a FIFO planted in the root cannot stall the open.
  const Fd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return std::unexpected(unreadable(std::strerror(errno)));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::unexpected(unreadable(std::strerror(errno)));
  if (!S_ISREG(st.st_mode)) return std::unexpected(unreadable("not a regular file"));
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size > max_bytes) return std::unexpected(too_large(size));

  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (got > max_bytes) return std::unexpected(too_large(0));
      bytes.resize(std::min<std::uint64_t>(max_bytes + 1, std::uint64_t{got} * 2 + 4096));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(unreadable(std::strerror(errno)));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace

bool escapes_textually(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return true;
  const fs::path p(path);
  return p.has_root_path() || std::ranges::any_of(p, [](const fs::path& part) { return part == ".."; });
}

std::expected<std::string, FileError> DirectoryFiles::resolve(std::string_view path) const {
  if (escapes_textually(path)) return std::unexpected(escapes());
  std::error_code ec;
  const fs::path root = fs::canonical(root_, ec);
  if (ec) return std::unexpected(unreadable("the assets directory cannot be opened (" + ec.message() + ")"));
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
  if (it == files_.end()) it = files_.find(fs::path(path).lexically_normal().native());
  if (it == files_.end()) return std::unexpected(unreadable("no such file among the injected files"));
  return it->first;
}

std::expected<Bytes, FileError> MapFiles::read(const std::string& identity, std::uint64_t max_bytes) const {
  const auto it = files_.find(identity);
  if (it == files_.end()) return std::unexpected(unreadable("no such file among the injected files"));
  if (it->second.size() > max_bytes) return std::unexpected(too_large(it->second.size()));
  return std::make_shared<const std::vector<std::uint8_t>>(it->second);
}

}  // namespace vornask::image
