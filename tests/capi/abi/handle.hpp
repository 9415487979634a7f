// A result handle as a host holds it, read through the accessors, and the
// error records the tests compare with.
#pragma once

#include <gtest/gtest.h>
#include <vornask.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vornask::testing {

// A released-on-scope handle with its parts read through the accessors.
class Handle {
 public:
  Handle() = default;
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() { vornask_result_free(r_); }

  VornaskResult** out() { return &r_; }
  VornaskResult* get() const { return r_; }

  std::string text(int32_t (*accessor)(const VornaskResult*, const uint8_t**, size_t*)) const {
    const uint8_t* data = nullptr;
    size_t len = 99;
    EXPECT_EQ(accessor(r_, &data, &len), 0);
    EXPECT_NE(data, nullptr);
    return std::string(reinterpret_cast<const char*>(data), len);
  }
  std::string error() const { return text(vornask_result_error_json); }
  std::string diagnostics() const { return text(vornask_result_diagnostics_json); }
  std::string json() const { return text(vornask_result_json); }
  uint32_t success() const {
    uint32_t s = 7;
    EXPECT_EQ(vornask_result_success(r_, &s), 0);
    return s;
  }

 private:
  VornaskResult* r_ = nullptr;
};

inline const uint8_t* bytes(std::string_view s) { return reinterpret_cast<const uint8_t*>(s.data()); }

inline std::string record(std::string_view kind, std::string_view message, std::string_view step) {
  return std::string(R"({"kind":")") + std::string(kind) + R"(","message":")" + std::string(message) +
         R"(","step":")" + std::string(step) + R"("})";
}

// The failure of a boundary check: its status, its record, nothing else.
inline void expect_refused(int32_t status, const Handle& h, int32_t want, const std::string& want_record) {
  EXPECT_EQ(status, want);
  ASSERT_NE(h.get(), nullptr);
  EXPECT_EQ(h.error(), want_record);
  EXPECT_EQ(h.diagnostics(), "");
  EXPECT_EQ(h.json(), "");
  EXPECT_EQ(h.success(), 0u);
}

inline std::vector<uint8_t> pdf_of(const Handle& h) {
  const uint8_t* data = nullptr;
  size_t len = 0;
  EXPECT_EQ(vornask_result_pdf(h.get(), &data, &len), 0);
  return std::vector<uint8_t>(data, data + len);
}

// The PNG pages a preview left in the handle.
inline std::vector<std::vector<uint8_t>> pages_of(const Handle& h) {
  size_t count = 0;
  EXPECT_EQ(vornask_result_page_count(h.get(), &count), 0);
  std::vector<std::vector<uint8_t>> pages;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* data = nullptr;
    size_t len = 0;
    EXPECT_EQ(vornask_result_page_png(h.get(), i, &data, &len), 0);
    pages.emplace_back(data, data + len);
  }
  return pages;
}

}  // namespace vornask::testing
