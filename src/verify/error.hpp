// The error of verification: what stops the checks from running at all.
// The outcome of the checks themselves is the report, never an error.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "signing/error.hpp"

namespace vornask::verify {

using signing::Phrase;

// Holds exactly one of the kinds below. Unsupported is used for input that reads but has a shape
// the checks do not handle, Malformed for input that is broken or lacks a required part; choose
// between them on that basis when adding a refusal.
class VerifyError {
 public:
  // The document reader's own error.
  struct Pdf {
    signing::SigningError error;
    friend bool operator==(const Pdf&, const Pdf&) = default;
  };
  struct NoSignature {
    friend bool operator==(const NoSignature&, const NoSignature&) = default;
  };
  struct Unsupported {
    Phrase what;
    friend bool operator==(const Unsupported&, const Unsupported&) = default;
  };
  struct Malformed {
    Phrase what;
    friend bool operator==(const Malformed&, const Malformed&) = default;
  };
  struct LimitExceeded {
    Phrase what;
    // The limit itself, not the amount found, which may not have been counted to its end.
    std::uint64_t cap;
    friend bool operator==(const LimitExceeded&, const LimitExceeded&) = default;
  };
  struct NoTrustAnchor {
    friend bool operator==(const NoTrustAnchor&, const NoTrustAnchor&) = default;
  };
  struct TrustAnchorsNotPem {
    friend bool operator==(const TrustAnchorsNotPem&, const TrustAnchorsNotPem&) = default;
  };

  using Value = std::variant<Pdf, NoSignature, Unsupported, Malformed, LimitExceeded, NoTrustAnchor, TrustAnchorsNotPem>;

  // Left implicit so that the factories below, and callers with a kind such as NoSignature, can
  // hand over the bare struct. The constraint turns away types the variant cannot hold.
  template <class Variant>
    requires std::is_constructible_v<Value, Variant>
  VerifyError(Variant variant) : value_(std::move(variant)) {}

  static VerifyError pdf(signing::SigningError e) { return Pdf{std::move(e)}; }
  static VerifyError unsupported(Phrase what) { return Unsupported{what}; }
  static VerifyError malformed(Phrase what) { return Malformed{what}; }
  static VerifyError limit_exceeded(Phrase what, std::uint64_t cap) { return LimitExceeded{what, cap}; }

  const Value& value() const { return value_; }
  // Null when the error is of another kind. The pointer refers into this object and must not
  // outlive it.
  template <class T>
  const T* get_if() const {
    return std::get_if<T>(&value_);
  }

  // The display text, fixed per variant.
  std::string text() const;

  // Equal means the same kind with the same payload, so two limit errors with different caps
  // differ.
  friend bool operator==(const VerifyError&, const VerifyError&) = default;

 private:
  Value value_;
};

template <class T>
using Result = std::expected<T, VerifyError>;

}  // namespace vornask::verify
