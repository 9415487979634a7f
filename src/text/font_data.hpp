// The bytes of one font file, shared by every face made from them.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/crypto/sha256.hpp"

namespace vornask::text {

using Bytes = std::vector<std::uint8_t>;

class FontData {
 public:
  explicit FontData(Bytes bytes);
  FontData(const FontData&) = delete;
  FontData& operator=(const FontData&) = delete;
  ~FontData();

  // The whole file in one pass, each part hashed as it arrives. Fails with
  // the system's reason. Large files go into memory the kernel may back with
  // huge pages: a request reads tens of megabytes of fonts, and faulting them
  // in page by page costs as much as hashing them.
  static std::expected<std::shared_ptr<const FontData>, std::string> read(const std::filesystem::path& path,
                                                                          platform::crypto::Sha256& digest);

  std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

 private:
  FontData() = default;

  Bytes owned_;
  void* block_ = nullptr;  // a read file's memory, when not in owned_
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace vornask::text
