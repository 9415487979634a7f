/*
 * Holds a font file's bytes, either taken over from the caller or read from disk and hashed in the
 * same pass. The digest covers exactly the bytes kept, and it is written only when the read
 * succeeds.
 */
#include "text/font_data.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace vornask::text {

namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;
constexpr std::size_t chunk = std::size_t{1} << 20;

// Reads errno, so it must run before another call can change it; on an error return the message is
// built before Fd closes the file.
std::string os_error() { return std::system_category().message(errno); }

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

// Uninitialised memory for n bytes; huge-page aligned and advised when large.
void* allocate(std::size_t n) {
  // Asking for one byte when n is 0 lets null mean only that memory ran out.
  if (n < 2 * huge_page) return std::malloc(n == 0 ? 1 : n);
  // The size is rounded up to whole huge pages, as a multiple of the alignment: 5 MiB becomes 6
  // MiB.
  const std::size_t rounded = (n + huge_page - 1) / huge_page * huge_page;
  void* p = std::aligned_alloc(huge_page, rounded);
#ifdef MADV_HUGEPAGE
  if (p != nullptr) ::madvise(p, rounded, MADV_HUGEPAGE);  // advice only: failure changes nothing
#endif
  return p;
}

}  // namespace

FontData::FontData(Bytes bytes) : owned_(std::move(bytes)), data_(owned_.data()), size_(owned_.size()) {}

// Memory from malloc and from aligned_alloc is released by the same free.
FontData::~FontData() { std::free(block_); }

std::expected<std::shared_ptr<const FontData>, std::string> FontData::read(const std::filesystem::path& path,
                                                                           platform::crypto::Sha256& digest) {
  const Fd file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (file.fd < 0) return std::unexpected(os_error());
  struct stat st{};
  if (::fstat(file.fd, &st) != 0) return std::unexpected(os_error());
  if (!S_ISREG(st.st_mode)) return std::unexpected(std::string("not a regular file"));
  const auto size = static_cast<std::size_t>(st.st_size);
  std::shared_ptr<FontData> data(new FontData());
  data->block_ = allocate(size);
  if (data->block_ == nullptr) return std::unexpected(std::string("out of memory"));
  auto* out = static_cast<std::uint8_t*>(data->block_);
  platform::crypto::Sha256Stream hash;
  std::size_t got = 0;
  while (got < size) {
    // Never asks for more than the size taken at the start, so a file that grows meanwhile is cut
    // there.
    const ssize_t n = ::read(file.fd, out + got, std::min(chunk, size - got));
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(os_error());
    }
    if (n == 0) break;  // the file shrank while read: taken as it now ends
    hash.update({out + got, static_cast<std::size_t>(n)});
    got += static_cast<std::size_t>(n);
  }
  data->data_ = out;
  data->size_ = got;
  digest = hash.finish();
  return data;
}

}  // namespace vornask::text
