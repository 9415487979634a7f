#include "fontpack/pack_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/utf8/utf8.hpp"

namespace vornask::fontpack {

std::string over_cap_message(std::uint64_t len, std::uint64_t cap) {
  return "pack is " + std::to_string(len) + " bytes, over the " + std::to_string(cap) + "-byte input cap";
}

namespace {

IoError from_code(std::error_code ec) {
  const bool missing = ec == std::errc::no_such_file_or_directory;
  return {missing ? IoError::Kind::NotFound : IoError::Kind::Other, ec.message()};
}

IoError over_cap() {
  return {IoError::Kind::InvalidData,
          "over the " + std::to_string(pack_input_cap) + "-byte input cap; refused unread past it"};
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::expected<std::string, IoError> read_pack_file(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec) {
    return std::unexpected(from_code(ec));
  }
  if (!std::filesystem::is_regular_file(status)) {
    return std::unexpected(IoError{IoError::Kind::InvalidInput, "not a regular file; refused unread"});
  }
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    return std::unexpected(from_code(ec));
  }
  if (size > pack_input_cap) {
    return std::unexpected(over_cap());
  }

  const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    return std::unexpected(from_code(std::error_code(errno, std::generic_category())));
  }
  constexpr std::size_t limit = pack_input_cap + 1;
  std::string text;
  text.resize(static_cast<std::size_t>(size) + 1 < limit ? static_cast<std::size_t>(size) + 1 : limit);
  std::size_t filled = 0;
  while (filled < limit) {
    if (filled == text.size()) {
      text.resize(std::min(limit, text.size() * 2));
    }
    const ssize_t n = ::read(fd.get(), text.data() + filled, text.size() - filled);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return std::unexpected(from_code(std::error_code(errno, std::generic_category())));
    }
    if (n == 0) {
      break;
    }
    filled += static_cast<std::size_t>(n);
  }
  if (filled > pack_input_cap) {
    return std::unexpected(over_cap());
  }
  text.resize(filled);
  if (const auto bad = platform::utf8::first_invalid(text)) {
    return std::unexpected(IoError{IoError::Kind::InvalidData, "invalid UTF-8 sequence at byte " + std::to_string(*bad)});
  }
  return text;
}

}  // namespace vornask::fontpack
