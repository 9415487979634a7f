// The built-in locale packs, read once per test program, and the names the
// formatting tests share.
#pragma once

#include <gtest/gtest.h>

#include "core/parse/catalog/catalog.hpp"
#include "formatter/lang/lang.hpp"
#include "platform/json/json.hpp"

namespace vornask::formatter::testing {

using core::catalog::FieldSpec;
using core::definitions::schema::FieldType;
using platform::json::Value;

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
