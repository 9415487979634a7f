// The verification operation over an existing PDF file.
#include <utility>

#include "pipeline/operations.hpp"
#include "platform/json/json.hpp"
#include "verify/verify.hpp"

namespace vornask::pipeline::verify {

namespace {

namespace checks = vornask::verify;

}  // namespace

// The anchors are read before the document, so bad ones are reported first. These two failures
// carry no report, which exists only once verify_document has succeeded.
Outcome run(ByteView pdf, ByteView anchors) {
  auto trusted = checks::TrustAnchors::from_pem(anchors);
  if (!trusted) return std::unexpected(StageFailure{trusted.error().text(), "verify", "anchors"});
  auto report = checks::verify_document(pdf, *trusted);
  if (!report) return std::unexpected(StageFailure{report.error().text(), "verify", "document"});
  std::string json = platform::json::write(checks::to_json(*report));

  // The first failed check names the failure, in this order.
  const std::pair<const checks::CheckOutcome&, std::string_view> order[] = {
      {report->signature, "signature"},
      {report->coverage, "coverage"},
      {report->certificate_validity, "certificate_validity"},
      {report->trust_chain, "trust_chain"},
  };
  // With coverage and trust chain both failing, the kind is `coverage`. The reason is copied into
  // a string that outlives the local report, and `json` is moved at most once, since the return
  // follows at once.
  for (const auto& [outcome, kind] : order) {
    if (const auto reason = outcome.reason()) {
      return std::unexpected(StageFailure{std::string(reason->view()), "verify", kind, std::move(json)});
    }
  }
  Output out;
  out.json = std::move(json);
  out.diagnostics = empty_diagnostics();
  return out;
}

}  // namespace vornask::pipeline::verify
