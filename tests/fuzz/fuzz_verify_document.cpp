// Whole-file verification on arbitrary bytes, against one anchor (the test
// CA) at a fixed time. Besides not crashing: every refusal is one UTF-8
// line; a report is valid exactly when its four checks passed, its JSON is
// what our reader takes and always names what is not checked; the same
// bytes give the same answers twice.
#include <cstddef>
#include <cstdint>
#include <string>

#include "check.hpp"
#include "platform/json/json.hpp"
#include "source_file.hpp"
#include "verify/verify.hpp"

namespace {

using namespace vornask::verify;
using vornask::fuzz::require;

const TrustAnchors& anchor() {
  static const std::string pem = vornask::fuzz::source_file("tests/data/signing/keys/ca.pem");
  static const TrustAnchors a =
      *TrustAnchors::from_pem(Bytes(reinterpret_cast<const std::uint8_t*>(pem.data()), pem.size()));
  return a;
}

// 2027-01-15 08:00:00 UTC, inside the fixtures' validity.
constexpr std::uint64_t kTime = 1'800'000'000;

std::string run(const Bytes input) {
  const auto report = verify_document_at(input, anchor(), kTime);
  if (!report) {
    const std::string text = report.error().text();
    vornask::fuzz::require_line(text, "a refusal on one UTF-8 line");
    return text;
  }
  require(report->valid == (report->signature.is_passed() && report->coverage.is_passed() &&
                            report->certificate_validity.is_passed() && report->trust_chain.is_passed()),
          "valid exactly when the four checks passed");
  const std::string json = vornask::platform::json::write(to_json(*report));
  (void)vornask::fuzz::require_json(json, "the report is JSON");
  require(json.find(R"("notChecked":["revocation","timestamp"])") != std::string::npos,
          "the report names what it does not check");
  return json;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vornask::fuzz::same_answer_twice(Bytes(data, size), run);
  return 0;
}
