// One call of an operation export as a record: its kind and its raw
// arguments, checked here in their fixed order before the operation runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "capi/guard.hpp"
#include "pipeline/outcome.hpp"

namespace vornask::capi {

namespace caps {
inline constexpr std::size_t request = 4'194'304;
inline constexpr std::size_t pdf = 67'108'864;
inline constexpr std::size_t pem = 65'536;  // key, certificate, trust anchors
inline constexpr std::size_t passphrase = 1'024;
inline constexpr std::size_t algorithm = 64;
inline constexpr std::size_t signature = 8'192;
}  // namespace caps

// A pointer and a length as the host passed them.
struct RawArg {
  const std::uint8_t* data = nullptr;
  std::size_t len = 0;
};

using Bytes = pipeline::ByteView;

enum class DocumentOp : std::uint8_t { validate, render, preview };

struct EngineInfoCall {};
struct DocumentCall {
  DocumentOp op;
  RawArg request;
};
struct SignCall {
  RawArg pdf, key, certificate, passphrase;
};
struct SignPrepareCall {
  RawArg pdf, certificate, algorithm;
};
struct SignCompleteCall {
  RawArg pdf, certificate, algorithm, signature;
};
struct VerifyCall {
  RawArg pdf, anchors;
};

using Call = std::variant<EngineInfoCall, DocumentCall, SignCall, SignPrepareCall, SignCompleteCall, VerifyCall>;

// The argument checks of the call, then its operation.
Outcome dispatch(const Call& call);

}  // namespace vornask::capi
