/*
 * Opens, checks and reads a file through one owned descriptor, closed on every way out, and
 * returns its bytes or a ReadError.
 */
#include "platform/base/file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vornask::platform {
namespace {

// Sole owner of a descriptor; a copy would close it twice. The negative value of a failed open is
// not closed.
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

ReadError from_errno(int err) {
  return {err == ENOENT ? ReadError::Kind::not_found : ReadError::Kind::other, std::strerror(err), 0};
}

}  // namespace

std::expected<std::vector<std::uint8_t>, ReadError> read_capped(const std::filesystem::path& path, std::uint64_t cap,
                                                                LastLink last_link) {
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (last_link == LastLink::refuse ? O_NOFOLLOW : 0);
  const Fd fd(::open(path.c_str(), flags));
  if (fd.get() < 0) return std::unexpected(from_errno(errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::unexpected(from_errno(errno));
  if (!S_ISREG(st.st_mode)) return std::unexpected(ReadError{ReadError::Kind::not_regular, {}, 0});
  const auto size = static_cast<std::uint64_t>(st.st_size);
  if (size > cap) return std::unexpected(ReadError{ReadError::Kind::too_large, {}, size});

  // One byte over the size found lets an unchanged file reach its end without growing the buffer:
  // 4 bytes get room for 5, and once 4 are in, the next read returns 0.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
  std::size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      // A full buffer means the file grew. With a cap of 10 and 5 bytes read, the new size is
      // min(11, 4106) = 11; filling all 11 proves the file is over the cap.
      if (got > cap) return std::unexpected(ReadError{ReadError::Kind::too_large, {}, 0});
      bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(cap + 1, std::uint64_t{got} * 2 + 4096)));
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0) {
      // A signal came before any byte was read, so the same read is tried again.
      if (errno == EINTR) continue;
      return std::unexpected(from_errno(errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace vornask::platform
