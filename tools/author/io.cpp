/*
 * Reads input files whole within a byte cap and replaces output files without ever truncating the
 * target in place. Reading opens first and then examines the open descriptor, so the file that is
 * checked is the file that is read. Writing fills a temporary sibling and renames it over the
 * target as the last step, so a failure before that leaves the old content as it was. Failures
 * come back as one-line messages that already name the path.
 */
#include "io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vornask::author {

namespace {

std::string failure(const std::filesystem::path& path, int error) {
  return "cannot read " + quoted(path) + ": " + std::strerror(error);
}

std::string too_large(const std::filesystem::path& path, std::uint64_t size) {
  return quoted(path) + " is " + std::to_string(size) + " bytes, over the " + std::to_string(input_cap) +
         "-byte input cap";
}

// Owns one descriptor and closes it on every return path. Copying is deleted because two owners
// would close the same number twice.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Hands the descriptor to the caller and leaves -1 behind, which the destructor skips.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

}  // namespace

std::string quoted(const std::filesystem::path& path) { return "`" + path.string() + "`"; }

std::expected<std::string, std::string> read_input(const std::filesystem::path& path) {
  // Non-blocking, so that a FIFO put in the file's place cannot stall the
  // open; it is then refused as not a regular file, unread.
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return std::unexpected(failure(path, errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return std::unexpected(failure(path, errno));
  if (!S_ISREG(st.st_mode)) return std::unexpected(quoted(path) + " is not a regular file");
  if (static_cast<std::uint64_t>(st.st_size) > input_cap) {
    return std::unexpected(too_large(path, static_cast<std::uint64_t>(st.st_size)));
  }
  std::string out;
  // The spare byte lets end of file show without growing the buffer: a 10-byte file gets 11 bytes,
  // the first read can fill 10, and the next returns 0. An empty file still gets a one-byte
  // buffer, so the read never asks for zero bytes.
  out.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t filled = 0;
  while (true) {
    if (filled == out.size()) {
      // The file grew while it was read; read no further than the cap.
      if (out.size() > input_cap) return std::unexpected(too_large(path, out.size()));
      // Doubles up to one byte past the cap: 10,000,000 becomes 16,777,217, not 20,000,000.
      // Filling that last byte proves the file is too large, while a file of exactly 16,777,216
      // bytes still passes.
      out.resize(out.size() * 2 > input_cap + 1 ? input_cap + 1 : out.size() * 2);
    }
    const ssize_t n = ::read(fd.get(), out.data() + filled, out.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(failure(path, errno));
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  out.resize(filled);
  return out;
}

std::expected<void, std::string> replace_file(const std::filesystem::path& path, std::string_view text) {
  const auto fail = [&](int error) {
    return std::unexpected("cannot write " + quoted(path) + ": " + std::strerror(error));
  };
  struct stat st {};
  // An existing target keeps its permission bits; when stat fails, as for a new file, the mode is
  // 0644.
  const mode_t mode = ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  // Same directory as the target, since rename cannot cross filesystems. mkstemp overwrites the
  // X's in this string, so it then holds the real name.
  std::string temp = path.string() + ".XXXXXX";
  Fd fd(::mkstemp(temp.data()));
  if (fd.get() < 0) return fail(errno);
  // The error is passed by value, so whatever unlink does to errno cannot change the reported
  // cause.
  const auto discard = [&](int error) {
    ::unlink(temp.c_str());
    return fail(error);
  };
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd.get(), text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return discard(errno);
    }
    written += static_cast<std::size_t>(n);
  }
  // mkstemp creates the file with owner-only access, so the mode is set explicitly. The sync comes
  // before the rename so that the target's name does not point at data that has yet to reach the
  // disk.
  if (::fchmod(fd.get(), mode) != 0 || ::fsync(fd.get()) != 0) return discard(errno);
  // Closed by hand because close can report a late write error, which the destructor would drop;
  // release keeps the destructor from closing it again.
  if (::close(fd.release()) != 0) return discard(errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) return discard(errno);
  return {};
}

}  // namespace vornask::author
