/*
 * Runs small bodies through run_operation and checks what reaches the caller: the status and the
 * handle written to the out pointer. A body returns a result or a Failure, or throws, and a throw
 * becomes status 6 with a panic record. The function that allocates the handle can be swapped,
 * which lets the tests make allocation fail once or every time. Handles belong to the test, which
 * frees them unless they are the reserved one.
 */
#include "capi/guard.hpp"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "capi/fault.hpp"

namespace vornask::capi {
namespace {

// Owns the handle until record_of() frees it.
struct Ran {
  int status;
  VornaskResult* handle;
};

template <class Body>
Ran run(Body&& body, HandleMaker make = &VornaskResult::into_raw) {
  // A non-null marker that is never dereferenced: had run_operation written nothing, the tests
  // would not mistake it for a null handle.
  VornaskResult* handle = reinterpret_cast<VornaskResult*>(0x1);
  int status = run_operation(&handle, std::forward<Body>(body), make);
  return Ran{status, handle};
}

// Copies the text out and then frees the handle, so it may be called once per Ran and only after
// the other fields are read. The reserved handle must not be deleted.
std::string record_of(const Ran& r) {
  std::string text = r.handle != nullptr ? r.handle->error_text : "";
  if (r.handle != nullptr && !is_reserved_handle(r.handle)) {
    delete r.handle;
  }
  return text;
}

// The message is not escaped here, so expected messages must be free of quotes and backslashes.
std::string panic_record(const std::string& message) {
  return R"({"kind":"panic","message":")" + message + R"(","step":"panic"})";
}

TEST(Guard, NullOutHandleRunsNothing) {
  bool ran = false;
  // With nowhere to put a result the body must not start; the status is the one a null argument
  // gives.
  EXPECT_EQ(run_operation(nullptr, [&]() -> Outcome {
              ran = true;
              return VornaskResult::diagnostics("");
            }),
            1);
  EXPECT_FALSE(ran);
}

TEST(Guard, StoresNullBeforeRunningAndAHandleAfter) {
  VornaskResult* handle = reinterpret_cast<VornaskResult*>(0x1);
  int status = run_operation(&handle, [&]() -> Outcome {
    // The marker is already gone while the body runs, so a caller never finds a stale pointer
    // there.
    EXPECT_EQ(handle, nullptr);
    return VornaskResult::diagnostics(R"({"items":[]})");
  });
  EXPECT_EQ(status, 0);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->success, 1u);
  EXPECT_EQ(handle->diagnostics_text, R"({"items":[]})");
  delete handle;
}

TEST(Guard, AFailureGivesItsStatusAndAFailedHandle) {
  Ran r = run([]() -> Outcome { return std::unexpected(Failure(Failure::OutOfRange{2, 1})); });
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.handle->success, 0u);
  EXPECT_EQ(record_of(r), R"({"kind":"out_of_range","message":"page index 2 is past the last page of 1","step":"call"})");
}

TEST(Guard, CaughtFaultsBecomeStatus6WithAPanicRecord) {
  struct Case {
    const char* name;
    // A plain function pointer, so the bodies are lambdas without captures.
    Outcome (*body)();
    std::string message;
  };
  // A thrown 42 carries no text and gets a fixed message. In the noisy row ESC and U+202E are
  // dropped; the six characters `a[31mb` plus 394 c's make the 400 that are kept.
  const Case cases[] = {
      {"runtime_error", []() -> Outcome { throw std::runtime_error("index 7 out of range"); }, "index 7 out of range"},
      {"bad_alloc", []() -> Outcome { throw std::bad_alloc(); }, "std::bad_alloc"},
      {"owned string", []() -> Outcome { throw std::string("owned text"); }, "owned text"},
      {"static string", []() -> Outcome { throw "static text"; }, "static text"},
      {"other payload", []() -> Outcome { throw 42; }, "a panic was caught at the library boundary"},
      {"invariant", []() -> Outcome {
         check_invariant(false, "pages and boxes disagree");
         return VornaskResult::diagnostics("");
       },
       "pages and boxes disagree"},
      {"noisy", []() -> Outcome { throw std::runtime_error("a\x1b[31m\u202eb" + std::string(500, 'c')); },
       "a[31mb" + std::string(394, 'c')},
  };
  for (const Case& c : cases) {
    Ran r = run(c.body);
    EXPECT_EQ(r.status, 6) << c.name;
    ASSERT_NE(r.handle, nullptr) << c.name;
    EXPECT_EQ(r.handle->success, 0u);
    EXPECT_TRUE(r.handle->diagnostics_text.empty());
    EXPECT_EQ(record_of(r), panic_record(c.message)) << c.name;
  }
}

int handles_refused = 0;

// Fails for the body's result and succeeds on the next call, which is the one for the panic
// record.
VornaskResult* refuse_once(VornaskResult&& record) {
  if (handles_refused++ == 0) {
    throw std::bad_alloc();
  }
  return VornaskResult::into_raw(std::move(record));
}

VornaskResult* refuse_always(VornaskResult&&) { throw std::bad_alloc(); }

TEST(Guard, AFaultWhileAllocatingTheHandleStillGivesAHandle) {
  // The counter is global, so a repeated run in the same process would otherwise never see the
  // refusal.
  handles_refused = 0;
  Ran r = run([]() -> Outcome { return VornaskResult::diagnostics(R"({"items":[]})"); }, &refuse_once);
  // The body succeeded, yet its result is lost: the caller gets the allocation fault instead.
  EXPECT_EQ(r.status, 6);
  ASSERT_NE(r.handle, nullptr);
  EXPECT_FALSE(is_reserved_handle(r.handle));
  EXPECT_EQ(record_of(r), panic_record("std::bad_alloc"));
}

TEST(Guard, WhenNoHandleCanBeAllocatedTheReservedOneIsGiven) {
  Ran r = run([]() -> Outcome { return VornaskResult::diagnostics(""); }, &refuse_always);
  EXPECT_EQ(r.status, 6);
  // Fatal on purpose: record_of() would delete any handle that is not the reserved one.
  ASSERT_TRUE(is_reserved_handle(r.handle));
  EXPECT_EQ(r.handle->success, 0u);
  EXPECT_EQ(record_of(r), panic_record("std::bad_alloc"));
}

TEST(Guard, ShieldStatus) {
  // An ordinary status passes through unchanged; an exception becomes 6, with no handle to hold a
  // record.
  EXPECT_EQ(shield_status([] { return 3; }), 3);
  EXPECT_EQ(shield_status([]() -> int { throw std::logic_error("x"); }), 6);
}

}  // namespace
}  // namespace vornask::capi
