// Byte views and buffers shared by the crypto helpers. Key material and
// passphrases live in `SecretBytes`, whose storage is wiped before it is
// given back (also when the vector grows and moves).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vornask::platform::crypto {

using Bytes = std::span<const std::uint8_t>;
using ByteVec = std::vector<std::uint8_t>;

// Overwrites `len` bytes in a way the optimiser cannot drop.
void cleanse(void* data, std::size_t len) noexcept;

template <class T>
struct CleansingAllocator {
  using value_type = T;
  CleansingAllocator() = default;
  template <class U>
  CleansingAllocator(const CleansingAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return std::allocator<T>{}.allocate(n); }
  void deallocate(T* p, std::size_t n) noexcept {
    cleanse(p, n * sizeof(T));
    std::allocator<T>{}.deallocate(p, n);
  }
  template <class U>
  bool operator==(const CleansingAllocator<U>&) const noexcept {
    return true;
  }
};

using SecretBytes = std::vector<std::uint8_t, CleansingAllocator<std::uint8_t>>;

inline Bytes view(const SecretBytes& s) { return Bytes(s.data(), s.size()); }

}  // namespace vornask::platform::crypto
