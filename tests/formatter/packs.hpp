// The built-in locale packs, read once per test program.
#pragma once

#include <gtest/gtest.h>

#include "formatter/lang/lang.hpp"

namespace vornask::formatter::testing {

inline const lang::LangPack& builtin_pack(std::string_view id) {
  static const lang::LangPack ja = **lang::LangPack::builtin("ja-JP", std::nullopt);
  static const lang::LangPack en = **lang::LangPack::builtin("en-US", std::nullopt);
  return id == "ja-JP" ? ja : en;
}

// A pack with nothing but its id.
inline lang::LangPack bare(std::string id) {
  lang::LangPack pack;
  pack.id = std::move(id);
  return pack;
}

inline const lang::LangPack& ja() { return builtin_pack("ja-JP"); }
inline const lang::LangPack& en() { return builtin_pack("en-US"); }

}  // namespace vornask::formatter::testing
