/*
 * Turns each kind of signing failure into its display sentence, filling in offsets, caps and byte
 * counts where the variant has them.
 */
#include "signing/error.hpp"

#include <string>

#include "platform/base/overloaded.hpp"

namespace vornask::signing {

std::string SigningError::text() const {
  using platform::Overloaded;
  // There is no catch-all handler, so a new alternative in Value does not compile until it gets a
  // sentence here.
  return std::visit(
      Overloaded{
          [](const NotPdf&) { return std::string("not a PDF: the file does not start with a %PDF- version header"); },
          [](const Unsupported& e) { return "unsupported document structure: " + std::string(e.what.view()); },
          [](const Malformed& e) {
            // Offset 0 also stands for failures without a position of their own, such as a trailer
            // lacking /Size.
            return "malformed PDF at byte offset " + std::to_string(e.offset) + ": " + std::string(e.what.view());
          },
          [](const OutOfRange& e) {
            return "value out of range at byte offset " + std::to_string(e.offset) + ": " + std::string(e.what.view());
          },
          [](const LimitExceeded& e) {
            return "limit exceeded while reading the document: " + std::string(e.what.view()) + " (cap " +
                   std::to_string(e.cap) + ")";
          },
          [](const InvalidOption& e) { return "invalid option: " + std::string(e.what.view()); },
          [](const SignatureTooLarge& e) {
            // A length of 9000 with a capacity of 8192 prints both numbers, so the caller sees how
            // much to reserve.
            return "the signature is " + std::to_string(e.length) + " bytes but only " + std::to_string(e.capacity) +
                   " were reserved; prepare the document again with a larger signature capacity";
          },
          [](const Key& e) { return e.error.text(); },
          [](const Cms& e) { return e.error.text(); },
      },
      value_);
}

}  // namespace vornask::signing
