/*
 * Renders a VerificationReport as a JSON object, turning each of its four outcomes into a nested
 * object with the same layout. It copies the verdict as stored and does not work out `valid`
 * again.
 */
#include "verify/report.hpp"

namespace vornask::verify {

namespace {

namespace json = platform::json;

// "reason" is present only on failure, so readers should decide on "status".
json::Value outcome_json(const CheckOutcome& outcome) {
  json::Object o;
  if (const auto reason = outcome.reason()) {
    o.emplace("reason", reason->view());
    o.emplace("status", "failed");
  } else {
    o.emplace("status", "passed");
  }
  return o;
}

std::string_view word(NotChecked n) {
  switch (n) {
    case NotChecked::Revocation:
      return "revocation";
    case NotChecked::Timestamp:
      return "timestamp";
  }
  // Reached only by a value outside the enumerators; a new one needs its case above.
  return "";
}

}  // namespace

json::Value to_json(const VerificationReport& report) {
  json::Array not_checked;
  for (NotChecked n : report.not_checked) not_checked.emplace_back(word(n));
  json::Object o;
  o.emplace("valid", report.valid);
  o.emplace("signature", outcome_json(report.signature));
  o.emplace("coverage", outcome_json(report.coverage));
  o.emplace("certificateValidity", outcome_json(report.certificate_validity));
  o.emplace("trustChain", outcome_json(report.trust_chain));
  o.emplace("notChecked", std::move(not_checked));
  return o;
}

}  // namespace vornask::verify
