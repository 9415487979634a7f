// The built-in locale packs, read once per test program, and the names the
// formatting tests share.
#pragma once

#include <gtest/gtest.h>

#include "parse/catalog/catalog.hpp"
#include "formatter/lang/lang.hpp"
#include "platform/json/json.hpp"

namespace vornask::formatter::testing {

using parse::FieldSpec;
using parse::FieldType;
using platform::json::Value;

inline const LangPack& builtin_pack(std::string_view id) {
  static const LangPack ja = **LangPack::builtin("ja-JP", std::nullopt);
  static const LangPack en = **LangPack::builtin("en-US", std::nullopt);
  return id == "ja-JP" ? ja : en;
}

// A pack with nothing but its id.
inline LangPack bare(std::string id) {
  LangPack pack;
  pack.id = std::move(id);
  return pack;
}

inline const LangPack& ja() { return builtin_pack("ja-JP"); }
inline const LangPack& en() { return builtin_pack("en-US"); }

}  // namespace vornask::formatter::testing
