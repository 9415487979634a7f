/*
 * Describes a failed call to the host as a status, a kind, a step and a message, each derived from
 * the one alternative that the variant holds. The factories fill the variant, of() converts the
 * pipeline's own failures into it, and into_result() folds everything into a failed handle.
 */
#include "capi/failure.hpp"

#include <array>
#include <utility>

#include "platform/base/overloaded.hpp"
#include "capi/wire.hpp"
#include "platform/base/quote.hpp"

namespace vornask::capi {

namespace {

// Looked up by variant index, so the entries must follow the order of the alternatives. An entry
// too many does not compile, but one too few silently becomes 0. That value means the handle
// carries the answer, as with a refused document.
constexpr std::array<std::int32_t, std::variant_size_v<Failure::Variant>> status_table = {1, 2, 3, 4, 5, 6, 0, 0};

}  // namespace

// Only the message is owned. Step and kind are kept as views and need text that outlives the
// failure. The record takes them in another order than the parameters, and a swap of the two views
// would still compile.
Failure Failure::host(std::string_view step, std::string_view kind, std::string message) {
  return Host{std::move(message), step, kind};
}

Failure Failure::document(std::string_view step, std::string diagnostics) {
  return Document{std::move(diagnostics), step};
}

// Relies on Failure being constructible from every alternative of the pipeline's variant; one that
// is not would stop the build here.
Failure Failure::of(pipeline::Failure failure) {
  return std::visit([](auto&& f) { return Failure(std::move(f)); }, std::move(failure));
}

std::int32_t Failure::status() const { return status_table[variant.index()]; }

// Each alternative has its own branch, so a new one does not compile until it is named. Only Host
// brings its kind along.
std::string_view Failure::kind() const {
  return std::visit(platform::Overloaded{
                        [](const NullArgument&) -> std::string_view { return "null_argument"; },
                        [](const InvalidUtf8&) -> std::string_view { return "invalid_utf8"; },
                        [](const InvalidRequest&) -> std::string_view { return "invalid_request"; },
                        [](const TooLarge&) -> std::string_view { return "too_large"; },
                        [](const OutOfRange&) -> std::string_view { return "out_of_range"; },
                        [](const Panic&) -> std::string_view { return "panic"; },
                        [](const Host& h) -> std::string_view { return h.kind; },
                        [](const Document&) -> std::string_view { return "document"; },
                    },
                    variant);
}

// The generic last branch catches the argument failures: null, bad UTF-8, too large and out of
// range. A new alternative would also become "call" without notice.
std::string_view Failure::step() const {
  return std::visit(platform::Overloaded{
                        [](const InvalidRequest&) -> std::string_view { return "request"; },
                        [](const Panic&) -> std::string_view { return "panic"; },
                        [](const Host& h) -> std::string_view { return h.step; },
                        [](const Document& d) -> std::string_view { return d.step; },
                        [](const auto&) -> std::string_view { return "call"; },
                    },
                    variant);
}

std::string Failure::message() const {
  return std::visit(platform::Overloaded{
                        [](const NullArgument& f) { return platform::ticked(f.name) + " must not be null"; },
                        [](const InvalidUtf8& f) { return platform::ticked(f.name) + " is not valid UTF-8"; },
                        [](const InvalidRequest& f) { return f.message; },
                        [](const TooLarge& f) {
                          return platform::ticked(f.name) + " is " + std::to_string(f.length) + " bytes, over the " +
                                 std::to_string(f.cap) + "-byte cap";
                        },
                        [](const OutOfRange& f) {
                          // Indexes start at 0, so index 3 of 3 pages is the first that is out of
                          // range.
                          return "page index " + std::to_string(f.index) + " is past the last page of " +
                                 std::to_string(f.count);
                        },
                        [](const Panic& f) { return f.message; },
                        [](const Host& f) { return f.message; },
                        [](const Document&) {
                          return std::string("the engine refused this document; see the diagnostics");
                        },
                    },
                    variant);
}

// Callable only on an expiring failure, because it moves the texts out. The error record is
// composed first, while the variant is still whole.
VornaskResult Failure::into_result() && {
  std::string record = error_record(kind(), message(), step());
  std::string diagnostics;
  std::string json;
  // Only a refused document has diagnostics and only a Host failure brings JSON; for the other
  // kinds both texts stay empty.
  if (auto* d = std::get_if<Document>(&variant)) {
    diagnostics = std::move(d->diagnostics);
  } else if (auto* h = std::get_if<Host>(&variant)) {
    json = std::move(h->json);
  }
  return VornaskResult::failed(std::move(diagnostics), std::move(record)).with_json(std::move(json));
}

}  // namespace vornask::capi
