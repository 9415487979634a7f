// The exported C functions: the eight operations share one skeleton (see
// capi/guard.hpp); the accessors only read a finished handle.
#include <vornask.h>

#include "capi/call.hpp"
#include "capi/guard.hpp"
#include "capi/result.hpp"

namespace {

using namespace vornask::capi;

// Argument checks happen inside dispatch, so a bad argument and a failed operation leave by the
// same path. The record is captured by reference, which holds because the callers' temporary lives
// until this returns. As this is noexcept, an exception that got out of run_operation would end
// the process.
std::int32_t run(VornaskResult** out, const Call& call) noexcept {
  return run_operation(out, [&call] { return dispatch(call); });
}

// Checks nothing; null pointers and excessive lengths are judged later in dispatch.
RawArg raw(const std::uint8_t* data, std::size_t len) noexcept { return RawArg{data, len}; }

// An empty part still reads as a pointer that is not null.
constexpr std::uint8_t empty_part = 0;

// An empty container may return null from data(), so length 0 gets the address of a static byte
// instead. The host must go by the length.
const std::uint8_t* bytes_of(const void* data, std::size_t len) noexcept {
  return len == 0 ? &empty_part : static_cast<const std::uint8_t*>(data);
}

// Hands out one part of a handle: `pick` gives its start and sets its size. The outputs are
// written only after all three pointers have passed, so status 1 leaves them untouched. The
// pointer given out leads into the handle and is valid only until that is freed.
std::int32_t read_part(const VornaskResult* r, const uint8_t** data, size_t* len,
                       const void* (*pick)(const VornaskResult&, std::size_t&)) noexcept {
  if (r == nullptr || data == nullptr || len == nullptr) {
    return 1;
  }
  std::size_t n = 0;
  const void* p = pick(*r, n);
  *data = bytes_of(p, n);
  *len = n;
  return 0;
}

// Fits a string to what read_part expects; the length leaves out the terminating null character.
const void* text_part(const std::string& s, std::size_t& n) noexcept {
  n = s.size();
  return s.data();
}

}  // namespace

extern "C" {

uint32_t vornask_abi_version(void) noexcept { return 1; }

int32_t vornask_engine_info(VornaskResult** out) noexcept { return run(out, EngineInfoCall{}); }

// The three document exports differ only in the operation they record and share the same checks of
// the request.
int32_t vornask_validate(const uint8_t* request, size_t request_len, VornaskResult** out) noexcept {
  return run(out, DocumentCall{DocumentOp::validate, raw(request, request_len)});
}

int32_t vornask_render(const uint8_t* request, size_t request_len, VornaskResult** out) noexcept {
  return run(out, DocumentCall{DocumentOp::render, raw(request, request_len)});
}

int32_t vornask_preview(const uint8_t* request, size_t request_len, VornaskResult** out) noexcept {
  return run(out, DocumentCall{DocumentOp::preview, raw(request, request_len)});
}

// Only the passphrase may be null, for a key that has none; the other three inputs must be given.
int32_t vornask_sign(const uint8_t* pdf, size_t pdf_len, const uint8_t* key, size_t key_len,
                     const uint8_t* certificate, size_t certificate_len, const uint8_t* passphrase,
                     size_t passphrase_len, VornaskResult** out) noexcept {
  return run(out, SignCall{raw(pdf, pdf_len), raw(key, key_len), raw(certificate, certificate_len),
                           raw(passphrase, passphrase_len)});
}

// Takes no private key: the document, the certificate and the algorithm's name are all that it
// passes on.
int32_t vornask_sign_prepare(const uint8_t* pdf, size_t pdf_len, const uint8_t* certificate, size_t certificate_len,
                             const uint8_t* algorithm, size_t algorithm_len, VornaskResult** out) noexcept {
  return run(out,
             SignPrepareCall{raw(pdf, pdf_len), raw(certificate, certificate_len), raw(algorithm, algorithm_len)});
}

// Repeats the three inputs of the prepare step and adds the signature, which is checked after
// them.
int32_t vornask_sign_complete(const uint8_t* pdf, size_t pdf_len, const uint8_t* certificate, size_t certificate_len,
                              const uint8_t* algorithm, size_t algorithm_len, const uint8_t* signature,
                              size_t signature_len, VornaskResult** out) noexcept {
  return run(out, SignCompleteCall{raw(pdf, pdf_len), raw(certificate, certificate_len),
                                   raw(algorithm, algorithm_len), raw(signature, signature_len)});
}

// The anchors are as mandatory as the PDF; a null pointer is refused whatever its length.
int32_t vornask_verify(const uint8_t* pdf, size_t pdf_len, const uint8_t* anchors, size_t anchors_len,
                       VornaskResult** out) noexcept {
  return run(out, VerifyCall{raw(pdf, pdf_len), raw(anchors, anchors_len)});
}

// A handle without a PDF still answers 0, with length 0, so the status does not tell whether there
// is one.
int32_t vornask_result_pdf(const VornaskResult* r, const uint8_t** data, size_t* len) noexcept {
  return read_part(r, data, len, [](const VornaskResult& h, std::size_t& n) -> const void* {
    n = h.pdf_bytes.size();
    return h.pdf_bytes.data();
  });
}

int32_t vornask_result_page_count(const VornaskResult* r, size_t* count) noexcept {
  if (r == nullptr || count == nullptr) {
    return 1;
  }
  *count = r->pages.size();
  return 0;
}

int32_t vornask_result_page_png(const VornaskResult* r, size_t index, const uint8_t** data, size_t* len) noexcept {
  if (r == nullptr) {
    return 1;
  }
  // The index is tested before the output pointers, so a bad index gives 5 even when those are
  // null. With 3 pages, index 2 is the last that passes; without pages every index fails.
  if (index >= r->pages.size()) {
    return 5;
  }
  if (data == nullptr || len == nullptr) {
    return 1;
  }
  // This has to be a reference: a pointer into a local copy would dangle after the return.
  const VornaskResult::Bytes& page = r->pages[index];
  *data = bytes_of(page.data(), page.size());
  *len = page.size();
  return 0;
}

int32_t vornask_result_json(const VornaskResult* r, const uint8_t** data, size_t* len) noexcept {
  return read_part(r, data, len,
                   [](const VornaskResult& h, std::size_t& n) { return text_part(h.json_text, n); });
}

int32_t vornask_result_diagnostics_json(const VornaskResult* r, const uint8_t** data, size_t* len) noexcept {
  return read_part(r, data, len,
                   [](const VornaskResult& h, std::size_t& n) { return text_part(h.diagnostics_text, n); });
}

int32_t vornask_result_error_json(const VornaskResult* r, const uint8_t** data, size_t* len) noexcept {
  return read_part(r, data, len,
                   [](const VornaskResult& h, std::size_t& n) { return text_part(h.error_text, n); });
}

// The returned status tells only whether the arguments were usable. The operation's own result is
// in `success`, which matters because a refused document also comes back as a handle with status
// 0.
int32_t vornask_result_success(const VornaskResult* r, uint32_t* success) noexcept {
  if (r == nullptr || success == nullptr) {
    return 1;
  }
  *success = r->success;
  return 0;
}

// Null and reserved handles are left alone, so passing them again does nothing. Any other handle
// may be freed just once, and every pointer read from it ends with it.
void vornask_result_free(VornaskResult* r) noexcept {
  if (r != nullptr && !is_reserved_handle(r)) {
    delete r;
  }
}

}  // extern "C"
