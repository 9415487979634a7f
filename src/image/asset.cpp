/*
 * Looks assets up by key without copying them, and fills the store so that the first asset under a
 * key stays.
 */
#include "image/asset.hpp"

#include <utility>

namespace vornask::image {

const Asset* AssetStore::get(std::string_view key) const {
  const auto it = assets_.find(key);
  return it == assets_.end() ? nullptr : it->second.get();
}

bool AssetStore::Builder::add(std::string key, std::shared_ptr<const Asset> asset) {
  return store_.assets_.try_emplace(std::move(key), std::move(asset)).second;
}

}  // namespace vornask::image
