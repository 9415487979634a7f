// The error of the signing half: one variant per kind of failure, each
// with one fixed English sentence.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "signing/cms_error.hpp"
#include "signing/key_error.hpp"

namespace vornask::signing {

// A fixed description of what was expected. Only a constant (a string
// literal) makes one, so an error never holds a view of text that may go
// away.
class Phrase {
 public:
  consteval Phrase(const char* text) : text_(text) {}
  std::string_view view() const { return text_; }
  friend bool operator==(const Phrase& a, const Phrase& b) { return a.text_ == b.text_; }

 private:
  std::string_view text_;
};

class SigningError {
 public:
  struct NotPdf {
    friend bool operator==(const NotPdf&, const NotPdf&) = default;
  };
  struct Unsupported {
    Phrase what;
    friend bool operator==(const Unsupported&, const Unsupported&) = default;
  };
  struct Malformed {
    std::uint64_t offset;
    Phrase what;
    friend bool operator==(const Malformed&, const Malformed&) = default;
  };
  struct OutOfRange {
    std::uint64_t offset;
    Phrase what;
    friend bool operator==(const OutOfRange&, const OutOfRange&) = default;
  };
  struct LimitExceeded {
    Phrase what;
    std::uint64_t cap;
    friend bool operator==(const LimitExceeded&, const LimitExceeded&) = default;
  };
  struct InvalidOption {
    Phrase what;
    friend bool operator==(const InvalidOption&, const InvalidOption&) = default;
  };
  // Both numbers are byte counts: the container and the reserved capacity.
  struct SignatureTooLarge {
    std::uint64_t length;
    std::uint64_t capacity;
    friend bool operator==(const SignatureTooLarge&, const SignatureTooLarge&) = default;
  };

  // A key that cannot be read or cannot sign, and a container that cannot
  // be built; their text is the inner error's.
  struct Key {
    KeyError error;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct Cms {
    CmsError error;
    friend bool operator==(const Cms&, const Cms&) = default;
  };

  using Value = std::variant<NotPdf, Unsupported, Malformed, OutOfRange, LimitExceeded, InvalidOption, SignatureTooLarge,
                             Key, Cms>;

  // From any one variant: SigningError(SigningError::Unsupported{...}).
  template <class Variant>
    requires std::is_constructible_v<Value, Variant>
  SigningError(Variant variant) : value_(std::move(variant)) {}

  static SigningError not_pdf() { return NotPdf{}; }
  static SigningError unsupported(Phrase what) { return Unsupported{what}; }
  static SigningError malformed(std::uint64_t offset, Phrase what) { return Malformed{offset, what}; }
  static SigningError out_of_range(std::uint64_t offset, Phrase what) { return OutOfRange{offset, what}; }
  static SigningError limit_exceeded(Phrase what, std::uint64_t cap) { return LimitExceeded{what, cap}; }
  static SigningError invalid_option(Phrase what) { return InvalidOption{what}; }
  static SigningError signature_too_large(std::uint64_t length, std::uint64_t capacity) {
    return SignatureTooLarge{length, capacity};
  }

  const Value& value() const { return value_; }
  template <class T>
  const T* get_if() const {
    return std::get_if<T>(&value_);
  }

  // The display text, fixed per variant.
  std::string text() const;

  friend bool operator==(const SigningError&, const SigningError&) = default;

 private:
  Value value_;
};

template <class T>
using Result = std::expected<T, SigningError>;

}  // namespace vornask::signing
