/*
 * vornask: a document engine behind a C interface.
 *
 * Every operation fills a result handle and returns a status code:
 *   0  the call ran; read the success flag to learn whether it succeeded
 *   1  a required pointer was null
 *   2  a text argument is not valid UTF-8
 *   3  the request or an argument's content is malformed
 *   4  an argument is longer than its byte cap
 *   5  a page index is not below the page count
 *   6  an internal fault was caught at the library boundary
 *
 * Once the out-handle address is valid a handle is produced on every path,
 * failures included; release it with vornask_result_free. Texts read from a
 * handle are UTF-8 without a terminating NUL, read as pointer and length, and
 * stay valid until the handle is released. An empty part reads as length 0
 * with a non-null pointer.
 */
#ifndef VORNASK_H
#define VORNASK_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__) || defined(__clang__)
#define VORNASK_API __attribute__((visibility("default")))
#else
#define VORNASK_API
#endif

#ifdef __cplusplus
#define VORNASK_NOEXCEPT noexcept
extern "C" {
#else
#define VORNASK_NOEXCEPT
#endif

typedef struct VornaskResult VornaskResult;

/* The interface version: 1. */
VORNASK_API uint32_t vornask_abi_version(void) VORNASK_NOEXCEPT;

VORNASK_API int32_t vornask_engine_info(VornaskResult **out) VORNASK_NOEXCEPT;
VORNASK_API int32_t vornask_validate(const uint8_t *request, size_t request_len, VornaskResult **out) VORNASK_NOEXCEPT;
VORNASK_API int32_t vornask_render(const uint8_t *request, size_t request_len, VornaskResult **out) VORNASK_NOEXCEPT;
VORNASK_API int32_t vornask_preview(const uint8_t *request, size_t request_len, VornaskResult **out) VORNASK_NOEXCEPT;

/* The passphrase pointer may be null: the key is then read without one. */
VORNASK_API int32_t vornask_sign(const uint8_t *pdf, size_t pdf_len, const uint8_t *key, size_t key_len,
                                 const uint8_t *certificate, size_t certificate_len,
                                 const uint8_t *passphrase, size_t passphrase_len,
                                 VornaskResult **out) VORNASK_NOEXCEPT;
VORNASK_API int32_t vornask_sign_prepare(const uint8_t *pdf, size_t pdf_len,
                                         const uint8_t *certificate, size_t certificate_len,
                                         const uint8_t *algorithm, size_t algorithm_len,
                                         VornaskResult **out) VORNASK_NOEXCEPT;
VORNASK_API int32_t vornask_sign_complete(const uint8_t *pdf, size_t pdf_len,
                                          const uint8_t *certificate, size_t certificate_len,
                                          const uint8_t *algorithm, size_t algorithm_len,
                                          const uint8_t *signature, size_t signature_len,
                                          VornaskResult **out) VORNASK_NOEXCEPT;
VORNASK_API int32_t vornask_verify(const uint8_t *pdf, size_t pdf_len,
                                   const uint8_t *anchors, size_t anchors_len,
                                   VornaskResult **out) VORNASK_NOEXCEPT;

/* Accessors: 0 after writing the outputs, 1 (nothing written) when the handle
 * or an output address is null. vornask_result_page_png tests the index
 * before the output addresses and returns 5 when it is not below the count. */
VORNASK_API int32_t vornask_result_pdf(const VornaskResult *r, const uint8_t **data, size_t *len) VORNASK_NOEXCEPT;
VORNASK_API int32_t vornask_result_page_count(const VornaskResult *r, size_t *count) VORNASK_NOEXCEPT;
VORNASK_API int32_t vornask_result_page_png(const VornaskResult *r, size_t index, const uint8_t **data,
                                            size_t *len) VORNASK_NOEXCEPT;
VORNASK_API int32_t vornask_result_json(const VornaskResult *r, const uint8_t **data, size_t *len) VORNASK_NOEXCEPT;
VORNASK_API int32_t vornask_result_diagnostics_json(const VornaskResult *r, const uint8_t **data,
                                                    size_t *len) VORNASK_NOEXCEPT;
VORNASK_API int32_t vornask_result_error_json(const VornaskResult *r, const uint8_t **data,
                                              size_t *len) VORNASK_NOEXCEPT;
VORNASK_API int32_t vornask_result_success(const VornaskResult *r, uint32_t *success) VORNASK_NOEXCEPT;

/* Releases a handle and every part of it; a null handle is ignored. */
VORNASK_API void vornask_result_free(VornaskResult *r) VORNASK_NOEXCEPT;

#ifdef __cplusplus
}
#endif

#endif /* VORNASK_H */
