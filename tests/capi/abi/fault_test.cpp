// Exhausted memory inside the library, through the C functions: this program
// replaces the global allocation functions, which the shared library uses as
// well, and makes the n-th allocation of one call fail.
#include <gtest/gtest.h>
#include <vornask.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

namespace {

// While `armed` is true, each global operator new takes one from `allocations_left` and throws
// once that is 0. Only validate_with arms it.
bool armed = false;
std::size_t allocations_left = 0;

void* allocate(std::size_t n) {
  if (armed) {
    if (allocations_left == 0) {
      throw std::bad_alloc();
    }
    --allocations_left;
  }
  // malloc may return null for a size of 0, which would look like exhausted memory, so an empty
  // request asks for one byte.
  if (void* p = std::malloc(n == 0 ? 1 : n)) {
    return p;
  }
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  // The nothrow form spends the same budget. The exception has to be caught here, since leaving a
  // noexcept function with it would end the program.
  try {
    return allocate(n);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
// Every new above gets its memory from malloc, so free matches each delete. None of them looks at
// `armed`, so cleanup still works after a failure.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

struct Call {
  int32_t status;
  VornaskResult* handle;
};

// One validate call in which only the first `allowed` allocations succeed.
Call validate_with(std::size_t allowed) {
  static constexpr std::string_view request =
      R"({"template":"sections: {body: {type: flow, items: [{type: text, text: hi}]}}","params":"{}"})";
  VornaskResult* handle = nullptr;
  allocations_left = allowed;
  armed = true;
  const int32_t status = vornask_validate(reinterpret_cast<const uint8_t*>(request.data()), request.size(), &handle);
  // Disarmed right after the call, so that what gtest and the checks allocate draws on no budget.
  armed = false;
  return Call{status, handle};
}

std::string error_of(const VornaskResult* r) {
  const uint8_t* data = nullptr;
  size_t len = 0;
  EXPECT_EQ(vornask_result_error_json(r, &data, &len), 0);
  return std::string(reinterpret_cast<const char*>(data), len);
}

TEST(CInterfaceFault, ExhaustedMemoryIsStatus6WithAPanicHandleUntilTheCallCanRun) {
  const std::string panic = R"({"kind":"panic","message":"std::bad_alloc","step":"panic"})";
  std::size_t panics = 0;
  // The budgets run 0, 1, 3, 7 and so on, up to 524287 if no call succeeds earlier.
  bool ran = false;
  // No allocation at all (not even the handle's), then ever more.
  for (std::size_t allowed = 0; allowed < 1'000'000 && !ran; allowed = allowed * 2 + 1) {
    SCOPED_TRACE(allowed);
    Call c = validate_with(allowed);
    ASSERT_NE(c.handle, nullptr);
    // 7 is neither answer, so an output left unwritten fails the check in both branches.
    uint32_t success = 7;
    EXPECT_EQ(vornask_result_success(c.handle, &success), 0);
    if (c.status == 6) {
      ++panics;
      EXPECT_EQ(success, 0u);
      EXPECT_EQ(error_of(c.handle), panic);
    } else {
      EXPECT_EQ(c.status, 0);
      EXPECT_EQ(success, 1u);
      EXPECT_EQ(error_of(c.handle), "");
      ran = true;
    }
    vornask_result_free(c.handle);
  }
  EXPECT_TRUE(ran);
  // The loop stops at the first success, so two panics mean that budgets 0 and 1 both failed: one
  // at the first allocation, one after an allocation had succeeded.
  EXPECT_GE(panics, 2u);
}

}  // namespace
