/*
 * An example host of the vornask library, in plain C.
 *
 *   vornask_host TEMPLATE DEFINITIONS PARAMS   validate three files
 *   vornask_host --request REQUEST.json        validate a ready request
 *   vornask_host --render OUT.pdf ...          render instead, writing the PDF
 *
 * Prints the engine information, then the status and success flag of the
 * call, its JSON text (a render's page count), its diagnostics and, when the
 * call failed, its error record; a successful render writes the PDF to
 * OUT.pdf by its length and says where.
 * Exits with 0 when the call returned status 0, 1 when it returned another
 * status, 2 on a usage error or when an input file could not be read.
 * Status 0 says only that the call ran: a refused document also returns it,
 * with success 0, the diagnostics that refused it and an error record of
 * kind "document".
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vornask.h>

typedef struct {
  char *data;
  size_t len;
  size_t cap;
} Buffer;

static int buffer_reserve(Buffer *b, size_t extra) {
  size_t want = b->len + extra + 1;
  if (want <= b->cap) {
    return 1;
  }
  size_t cap = b->cap == 0 ? 256 : b->cap;
  while (cap < want) {
    cap *= 2;
  }
  char *grown = realloc(b->data, cap);
  if (grown == NULL) {
    return 0;
  }
  b->data = grown;
  b->cap = cap;
  return 1;
}

static int buffer_append(Buffer *b, const char *bytes, size_t n) {
  if (!buffer_reserve(b, n)) {
    return 0;
  }
  memcpy(b->data + b->len, bytes, n);
  b->len += n;
  b->data[b->len] = '\0';
  return 1;
}

static int buffer_append_text(Buffer *b, const char *text) { return buffer_append(b, text, strlen(text)); }

/* The whole file, or 0 with a message on the error stream. */
static int read_file(const char *path, Buffer *out) {
  FILE *f = fopen(path, "rb");
  if (f == NULL) {
    fprintf(stderr, "vornask_host: cannot open %s\n", path);
    return 0;
  }
  char chunk[65536];
  size_t n;
  int ok = 1;
  while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (!buffer_append(out, chunk, n)) {
      ok = 0;
      break;
    }
  }
  if (ferror(f)) {
    ok = 0;
  }
  fclose(f);
  if (!ok) {
    fprintf(stderr, "vornask_host: cannot read %s\n", path);
  }
  return ok;
}

/* Appends `text` as a JSON string literal; bytes from 0x80 on are copied as
 * they are, so a UTF-8 file stays UTF-8. */
static int append_json_string(Buffer *b, const char *text, size_t n) {
  if (!buffer_append(b, "\"", 1)) {
    return 0;
  }
  for (size_t i = 0; i < n; ++i) {
    unsigned char c = (unsigned char)text[i];
    char escaped[8];
    if (c == '"' || c == '\\') {
      escaped[0] = '\\';
      escaped[1] = (char)c;
      escaped[2] = '\0';
    } else if (c < 0x20) {
      snprintf(escaped, sizeof escaped, "\\u%04x", c);
    } else {
      if (!buffer_append(b, (const char *)&text[i], 1)) {
        return 0;
      }
      continue;
    }
    if (!buffer_append_text(b, escaped)) {
      return 0;
    }
  }
  return buffer_append(b, "\"", 1);
}

static int append_member(Buffer *request, const char *key, const char *path, int first) {
  Buffer file = {NULL, 0, 0};
  int ok = read_file(path, &file);
  if (ok) {
    ok = buffer_append_text(request, first ? "\"" : ",\"") && buffer_append_text(request, key) &&
         buffer_append_text(request, "\":") && append_json_string(request, file.data ? file.data : "", file.len);
  }
  free(file.data);
  return ok;
}

/* Texts from the library are not NUL-terminated: written by length. */
static void print_part(const char *label, const uint8_t *data, size_t len) {
  if (len > 0) {
    printf("%s: ", label);
    fwrite(data, 1, len, stdout);
    putchar('\n');
  }
}

static void print_engine_info(void) {
  VornaskResult *info = NULL;
  const uint8_t *data = NULL;
  size_t len = 0;
  if (vornask_engine_info(&info) == 0 && vornask_result_json(info, &data, &len) == 0) {
    char label[32];
    snprintf(label, sizeof label, "engine (interface %u)", (unsigned)vornask_abi_version());
    print_part(label, data, len);
  }
  vornask_result_free(info);
}

static int usage(void) {
  fprintf(stderr,
          "usage: vornask_host [--render OUT.pdf] TEMPLATE DEFINITIONS PARAMS\n"
          "       vornask_host [--render OUT.pdf] --request REQUEST.json\n");
  return 2;
}

/* The PDF bytes, written by their length: they hold NUL bytes. */
static int write_pdf(const char *path, const uint8_t *data, size_t len) {
  FILE *f = fopen(path, "wb");
  if (f == NULL) {
    fprintf(stderr, "vornask_host: cannot create %s\n", path);
    return 0;
  }
  int ok = fwrite(data, 1, len, f) == len;
  ok = fclose(f) == 0 && ok;
  if (!ok) {
    fprintf(stderr, "vornask_host: cannot write %s\n", path);
  }
  return ok;
}

int main(int argc, char **argv) {
  Buffer request = {NULL, 0, 0};
  int ok;
  const char *pdf_path = NULL;
  if (argc >= 3 && strcmp(argv[1], "--render") == 0) {
    pdf_path = argv[2];
    argv += 2;
    argc -= 2;
  }
  if (argc == 3 && strcmp(argv[1], "--request") == 0) {
    ok = read_file(argv[2], &request);
  } else if (argc == 4) {
    ok = buffer_append_text(&request, "{") && append_member(&request, "template", argv[1], 1) &&
         append_member(&request, "definitions", argv[2], 0) && append_member(&request, "params", argv[3], 0) &&
         buffer_append_text(&request, "}");
  } else {
    return usage();
  }
  if (!ok) {
    free(request.data);
    return 2;
  }

  print_engine_info();

  VornaskResult *result = NULL;
  const uint8_t *text = (const uint8_t *)(request.data ? request.data : "");
  int32_t status = pdf_path ? vornask_render(text, request.len, &result) : vornask_validate(text, request.len, &result);
  free(request.data);

  uint32_t success = 0;
  const uint8_t *data = NULL;
  size_t len = 0;
  vornask_result_success(result, &success);
  printf("%s: status %d, success %u\n", pdf_path ? "render" : "validate", (int)status, (unsigned)success);
  if (vornask_result_json(result, &data, &len) == 0) {
    print_part("result", data, len);
  }
  if (vornask_result_diagnostics_json(result, &data, &len) == 0) {
    print_part("diagnostics", data, len);
  }
  if (vornask_result_error_json(result, &data, &len) == 0) {
    print_part("error", data, len);
  }
  int written = 1;
  if (pdf_path && success && vornask_result_pdf(result, &data, &len) == 0) {
    written = write_pdf(pdf_path, data, len);
    if (written) {
      printf("wrote %zu bytes of PDF to %s\n", len, pdf_path);
    }
  }
  vornask_result_free(result);
  if (!written) {
    return 2;
  }
  return status == 0 ? 0 : 1;
}
