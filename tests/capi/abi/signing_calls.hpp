// The signing and verification calls of the C interface as the tests make
// them, the two-step record read back, and the outside tools run on a
// signed file.
#pragma once

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <vornask.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capi/abi/handle.hpp"
#include "support/temp_dir.hpp"

namespace vornask::testing {

using Bytes = std::vector<uint8_t>;

inline std::string pdf_fixture(std::string_view name) {
  std::ifstream in(std::string(VORNASK_TEST_DATA) + "/signing/pdf/" + std::string(name), std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline int32_t call_sign(std::string_view pdf, std::string_view key, std::string_view cert,
                         std::optional<std::string_view> pw, Handle& h) {
  return vornask_sign(bytes(pdf), pdf.size(), bytes(key), key.size(), bytes(cert), cert.size(),
                      pw ? bytes(*pw) : nullptr, pw ? pw->size() : 0, h.out());
}
inline int32_t call_prepare(std::string_view pdf, std::string_view cert, std::string_view alg, Handle& h) {
  return vornask_sign_prepare(bytes(pdf), pdf.size(), bytes(cert), cert.size(), bytes(alg), alg.size(), h.out());
}
inline int32_t call_complete(std::string_view pdf, std::string_view cert, std::string_view alg, const Bytes& sig,
                             Handle& h) {
  static const uint8_t none = 0;
  return vornask_sign_complete(bytes(pdf), pdf.size(), bytes(cert), cert.size(), bytes(alg), alg.size(),
                               sig.empty() ? &none : sig.data(), sig.size(), h.out());
}
inline int32_t call_verify(std::string_view pdf, std::string_view anchors, Handle& h) {
  return vornask_verify(bytes(pdf), pdf.size(), bytes(anchors), anchors.size(), h.out());
}
inline int32_t call_verify(const Bytes& pdf, std::string_view anchors, Handle& h) {
  return vornask_verify(pdf.data(), pdf.size(), bytes(anchors), anchors.size(), h.out());
}

// The record of a prepare call, read back.
struct Record {
  std::array<uint64_t, 4> byte_range{};
  uint64_t capacity = 0;
  std::string digest;
  Bytes to_be_signed;
};

inline Bytes base64_decode(std::string_view text) {
  Bytes out(text.size() / 4 * 3);
  const int n = EVP_DecodeBlock(out.data(), bytes(text), static_cast<int>(text.size()));
  EXPECT_GE(n, 0);
  out.resize(static_cast<std::size_t>(n) - (text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0));
  return out;
}

inline std::string base64_encode(const Bytes& data) {
  std::string out((data.size() + 2) / 3 * 4 + 1, '\0');
  out.resize(static_cast<std::size_t>(EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                                      static_cast<int>(data.size()))));
  return out;
}

inline Record prepared(std::string_view pdf, std::string_view cert, std::string_view alg) {
  Handle h;
  EXPECT_EQ(call_prepare(pdf, cert, alg, h), 0);
  EXPECT_EQ(h.success(), 1u) << h.error();
  EXPECT_EQ(h.diagnostics(), R"({"items":[]})");
  EXPECT_EQ(h.error(), "");
  EXPECT_TRUE(pdf_of(h).empty());
  const std::string json = h.json();
  Record r;
  char digest[64] = {};
  char tbs[256] = {};
  const int got = std::sscanf(json.c_str(), R"({"byteRange":[%lu,%lu,%lu,%lu],"capacity":%lu,"digest":"%63[^"]","toBeSigned":"%255[^"]"})",
                              &r.byte_range[0], &r.byte_range[1], &r.byte_range[2], &r.byte_range[3], &r.capacity,
                              digest, tbs);
  EXPECT_EQ(got, 7) << json;
  EXPECT_TRUE(json.ends_with("\"}")) << json;
  r.digest = digest;
  r.to_be_signed = base64_decode(tbs);
  return r;
}

// The /ByteRange numbers written in a signed file (its last signature).
inline std::array<uint64_t, 4> file_byte_range(const Bytes& file) {
  const std::string text(file.begin(), file.end());
  std::array<uint64_t, 4> br{};
  const std::size_t at = text.rfind("/ByteRange [");
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ(std::sscanf(text.c_str() + at, "/ByteRange [%lu %lu %lu %lu]", &br[0], &br[1], &br[2], &br[3]), 4);
  return br;
}

// What a command prints (both streams), run on a file written for it.
inline std::string run_on(const std::string& command, const Bytes& file) {
  const TempDir dir;
  const auto path = dir.write("signed.pdf", std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
  std::string out;
  if (FILE* p = ::popen((command + " '" + path.string() + "' 2>&1; echo \"exit=$?\"").c_str(), "r")) {
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

}  // namespace vornask::testing
