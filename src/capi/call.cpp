/*
 * Checks the raw arguments of a call record and hands them to the matching pipeline operation.
 * dispatch chooses a runner by the record's type, the runner turns pointers and lengths into views
 * through check, and finish converts what the pipeline returns into a handle or a failure. The
 * views point into the host's own buffers, which must therefore stay valid and unchanged until the
 * call returns.
 */
#include "capi/call.hpp"

#include <expected>
#include <initializer_list>
#include <optional>
#include <utility>

#include "pipeline/operations.hpp"
#include "pipeline/request.hpp"
#include "platform/base/overloaded.hpp"
#include "platform/utf8/utf8.hpp"

namespace vornask::capi {

namespace {

// One required argument: not null, then no longer than its cap (a length
// equal to the cap passes). The bytes land in `out`.
struct Required {
  RawArg arg;
  // Goes into the failure as it is, without a copy of the characters, so it has to be a literal or
  // other lasting text.
  std::string_view name;
  std::size_t cap;
  // Written only once this argument has passed; earlier ones may already be set when a later one
  // fails.
  Bytes* out;
};

// The checks in the order given; the first that fails ends the call.
std::optional<Failure> check(std::initializer_list<Required> args) {
  for (const Required& r : args) {
    // Null is refused even with length 0, so an empty argument still needs a real pointer.
    if (r.arg.data == nullptr) {
      return Failure::NullArgument{r.name};
    }
    // With the pem cap, 65'536 bytes pass and 65'537 are TooLarge.
    if (r.arg.len > r.cap) {
      return Failure::TooLarge{r.name, r.arg.len, r.cap};
    }
    *r.out = Bytes(r.arg.data, r.arg.len);
  }
  return std::nullopt;
}

// An engine outcome as the boundary hands it out. A refused document is the
// operation's own answer: status 0, with its failed handle.
Outcome finish(pipeline::Outcome outcome) {
  if (!outcome) {
    Failure failure = Failure::of(std::move(outcome.error()));
    // The other kinds stay errors, so they do not come back as a handle from here.
    if (std::holds_alternative<Failure::Document>(failure.variant)) {
      return std::move(failure).into_result();
    }
    return std::unexpected(std::move(failure));
  }
  return VornaskResult::of(std::move(*outcome));
}

// Only reinterprets the bytes; the text lives no longer than the host's buffer.
std::string_view as_text(Bytes bytes) {
  return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Meant to run after check, so the scan is bounded by the argument's cap. The PDF, key,
// certificate and signature do not go through it.
std::optional<Failure> check_utf8(Bytes bytes, std::string_view name) {
  if (!platform::utf8::is_valid(as_text(bytes))) {
    return Failure::InvalidUtf8{name};
  }
  return std::nullopt;
}

Outcome run_document(const DocumentCall& call) {
  Bytes bytes;
  if (auto f = check({{call.request, "request", caps::request, &bytes}})) return std::unexpected(std::move(*f));
  if (auto f = check_utf8(bytes, "request")) return std::unexpected(std::move(*f));
  auto request = pipeline::Request::parse(as_text(bytes));
  if (!request) {
    return std::unexpected(Failure(std::move(request.error())));
  }
  // render and preview take the request over by move, while validate only reads it. validate
  // leaves the switch so that the function ends in a return on every path.
  switch (call.op) {
    case DocumentOp::render:
      return finish(pipeline::render(std::move(*request)));
    case DocumentOp::preview:
      return finish(pipeline::preview(std::move(*request)));
    case DocumentOp::validate:
      break;
  }
  return finish(pipeline::validate(*request));
}

Outcome run_sign(const SignCall& call) {
  Bytes pdf, key, certificate;
  // The order of this list decides which error the host sees: with a null pdf and an oversized
  // key, the null pdf is reported.
  if (auto f = check({{call.pdf, "pdf", caps::pdf, &pdf},
                      {call.key, "key", caps::pem, &key},
                      {call.certificate, "certificate", caps::pem, &certificate}})) {
    return std::unexpected(std::move(*f));
  }
  // A null passphrase pointer means the key has none, whatever the length.
  std::optional<Bytes> passphrase;
  if (call.passphrase.data != nullptr) {
    Bytes given;
    if (auto f = check({{call.passphrase, "passphrase", caps::passphrase, &given}})) {
      return std::unexpected(std::move(*f));
    }
    // A pointer that is not null with length 0 gives an empty passphrase, which differs from
    // having none.
    passphrase = given;
  }
  return finish(pipeline::sign::run(pdf, key, certificate, passphrase));
}

// The two steps of external signing share their checks; the algorithm's
// UTF-8 is tested last, after the signature's checks when there is one.
struct TwoStep {
  Bytes pdf, certificate, algorithm, signature;
};

// A null `signature` means that the step has none, and the field stays empty. A RawArg whose data
// is null is a given but missing signature and is refused.
std::expected<TwoStep, Failure> check_two_step(RawArg pdf, RawArg certificate, RawArg algorithm,
                                               const RawArg* signature) {
  TwoStep s;
  if (auto f = check({{pdf, "pdf", caps::pdf, &s.pdf},
                      {certificate, "certificate", caps::pem, &s.certificate},
                      {algorithm, "algorithm", caps::algorithm, &s.algorithm}})) {
    return std::unexpected(std::move(*f));
  }
  if (signature != nullptr) {
    if (auto f = check({{*signature, "signature", caps::signature, &s.signature}})) {
      return std::unexpected(std::move(*f));
    }
  }
  if (auto f = check_utf8(s.algorithm, "algorithm")) return std::unexpected(std::move(*f));
  return s;
}

Outcome run_sign_prepare(const SignPrepareCall& call) {
  auto s = check_two_step(call.pdf, call.certificate, call.algorithm, nullptr);
  if (!s) return std::unexpected(std::move(s.error()));
  return finish(pipeline::sign::external::prepare(s->pdf, s->certificate, as_text(s->algorithm)));
}

Outcome run_sign_complete(const SignCompleteCall& call) {
  auto s = check_two_step(call.pdf, call.certificate, call.algorithm, &call.signature);
  if (!s) return std::unexpected(std::move(s.error()));
  return finish(pipeline::sign::external::complete(s->pdf, s->certificate, as_text(s->algorithm), s->signature));
}

Outcome run_verify(const VerifyCall& call) {
  Bytes pdf, anchors;
  if (auto f = check({{call.pdf, "pdf", caps::pdf, &pdf}, {call.anchors, "anchors", caps::pem, &anchors}})) {
    return std::unexpected(std::move(*f));
  }
  return finish(pipeline::verify::run(pdf, anchors));
}

}  // namespace

// There is no catch-all branch, so a kind added to Call does not compile until it has a runner
// here. The engine information call has no arguments and goes straight to its operation.
Outcome dispatch(const Call& call) {
  return std::visit(platform::Overloaded{
                        [](const EngineInfoCall&) { return finish(pipeline::engine_info()); },
                        [](const DocumentCall& c) { return run_document(c); },
                        [](const SignCall& c) { return run_sign(c); },
                        [](const SignPrepareCall& c) { return run_sign_prepare(c); },
                        [](const SignCompleteCall& c) { return run_sign_complete(c); },
                        [](const VerifyCall& c) { return run_verify(c); },
                    },
                    call);
}

}  // namespace vornask::capi
