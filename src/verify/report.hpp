// What verification found: four independent checks, and what it does not
// check at all.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/json/json.hpp"
#include "signing/error.hpp"

namespace vornask::verify {

class CheckOutcome {
 public:
  static CheckOutcome passed() { return CheckOutcome(std::nullopt); }
  static CheckOutcome failed(signing::Phrase reason) { return CheckOutcome(reason); }

  bool is_passed() const { return !reason_; }
  // The fixed text of a failure; nothing when the check passed.
  std::optional<signing::Phrase> reason() const { return reason_; }

  friend bool operator==(const CheckOutcome&, const CheckOutcome&) = default;

 private:
  explicit CheckOutcome(std::optional<signing::Phrase> reason) : reason_(reason) {}
  std::optional<signing::Phrase> reason_;
};

enum class NotChecked : std::uint8_t { Revocation, Timestamp };

struct VerificationReport {
  bool valid = false;  // all four checks passed
  CheckOutcome signature = CheckOutcome::passed();
  CheckOutcome coverage = CheckOutcome::passed();
  CheckOutcome certificate_validity = CheckOutcome::passed();
  CheckOutcome trust_chain = CheckOutcome::passed();
  std::vector<NotChecked> not_checked{NotChecked::Revocation, NotChecked::Timestamp};
};

// {"certificateValidity":…,"coverage":…,"notChecked":["revocation","timestamp"],
//  "signature":…,"trustChain":…,"valid":…}, each outcome {"status":"passed"}
// or {"reason":"…","status":"failed"}.
platform::json::Value to_json(const VerificationReport& report);

}  // namespace vornask::verify
