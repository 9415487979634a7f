#include "capi/guard.hpp"

#include <cstdio>
#include <string_view>

#include "capi/fault.hpp"
#include "capi/wire.hpp"

namespace vornask::capi {

namespace {

constexpr std::string_view unknown_fault = "a panic was caught at the library boundary";

// Handed out when memory is exhausted even for a panic record; built once
// when the library is loaded and never changed or released.
const VornaskResult reserved_handle =
    VornaskResult::failed(std::string(), R"({"kind":"panic","message":"std::bad_alloc","step":"panic"})");

void report(std::string_view text, const InternalFault* fault) noexcept {
  if (fault != nullptr) {
    std::fprintf(stderr, "vornask: internal fault at %s:%u: %.*s\n", fault->where().file_name(),
                 static_cast<unsigned>(fault->where().line()), static_cast<int>(text.size()), text.data());
  } else {
    std::fprintf(stderr, "vornask: internal fault: %.*s\n", static_cast<int>(text.size()), text.data());
  }
}

}  // namespace

void internal_fault(std::string_view what, std::source_location where) {
  throw InternalFault(std::string(what), where);
}

std::string fault_text(std::exception_ptr fault) {
  // The report carries the cleaned text too: a fault's message may quote
  // hostile input.
  std::string text;
  try {
    std::rethrow_exception(fault);
  } catch (const InternalFault& e) {
    text = clip(e.what());
    report(text, &e);
  } catch (const std::exception& e) {
    text = clip(e.what());
    report(text, nullptr);
  } catch (const std::string& s) {
    text = clip(s);
    report(text, nullptr);
  } catch (const char* s) {
    text = clip(s != nullptr ? std::string_view(s) : unknown_fault);
    report(text, nullptr);
  } catch (...) {
    text = std::string(unknown_fault);
    report(text, nullptr);
  }
  return text;
}

Finished panic(std::exception_ptr fault) {
  return Finished{panic_status, Failure(Failure::Panic{fault_text(fault)}).into_result()};
}

VornaskResult* panic_handle(std::exception_ptr fault, HandleMaker make) noexcept {
  try {
    return make(panic(fault).record);
  } catch (...) {
    return const_cast<VornaskResult*>(&reserved_handle);
  }
}

bool is_reserved_handle(const VornaskResult* r) noexcept { return r == &reserved_handle; }

}  // namespace vornask::capi
