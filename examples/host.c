/*
 * An example host of the vornask library, in plain C: it reads a document
 * (template, definitions and params, or a ready request) and hands it to the
 * library through include/vornask.h.
 *
 *   vornask_host [MODE] [OPTIONS] TEMPLATE DEFINITIONS PARAMS
 *   vornask_host [MODE] [OPTIONS] --request REQUEST.json
 *
 * MODE is one of
 *   (none)      validate the document and report its diagnostics
 *   --render    lay it out and write the PDF
 *   --preview   lay it out and write one PNG per page
 * and OPTIONS are
 *   --out PATH  where a render or preview writes (default document.pdf or
 *               document.png); a preview of several pages writes
 *               PATH-1.png, PATH-2.png, ... (PATH without its .png)
 *   --page N    preview page N only (counted from 1)
 *   --scale S   preview pixels per point (the library's default is 2)
 * A ready request is sent as it is, so --page and --scale need the three
 * files.
 *
 * Prints the engine information, then the status and success flag of the
 * call, its JSON text (a render's page count), its diagnostics and, when the
 * call failed, its error record: each as the library's JSON, followed by one
 * readable line per diagnostic (severity, code, path, message) and per error.
 * Exits with 0 when the call returned status 0, 1 when it returned another
 * status, 2 on a usage error or when a file could not be read or written.
 * Status 0 says only that the call ran: a refused document also returns it,
 * with success 0, the diagnostics that refused it and an error record of
 * kind "document"; nothing is written then.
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

/* A small reader of the library's compact JSON, enough to print the
 * diagnostics and the error record readably. */
typedef struct {
  const char *at;
  const char *end;
} Cursor;

static void skip_space(Cursor *c) {
  while (c->at < c->end && (*c->at == ' ' || *c->at == '\n' || *c->at == '\r' || *c->at == '\t')) {
    ++c->at;
  }
}

static int take(Cursor *c, char ch) {
  skip_space(c);
  if (c->at < c->end && *c->at == ch) {
    ++c->at;
    return 1;
  }
  return 0;
}

static int hex4(const char *p, unsigned *out) {
  unsigned v = 0;
  for (int i = 0; i < 4; ++i) {
    char h = p[i];
    v <<= 4;
    if (h >= '0' && h <= '9') {
      v |= (unsigned)(h - '0');
    } else if (h >= 'a' && h <= 'f') {
      v |= (unsigned)(h - 'a' + 10);
    } else if (h >= 'A' && h <= 'F') {
      v |= (unsigned)(h - 'A' + 10);
    } else {
      return 0;
    }
  }
  *out = v;
  return 1;
}

static int append_utf8(Buffer *b, unsigned cp) {
  char u[4];
  size_t n;
  if (cp < 0x80) {
    u[0] = (char)cp;
    n = 1;
  } else if (cp < 0x800) {
    u[0] = (char)(0xC0 | (cp >> 6));
    u[1] = (char)(0x80 | (cp & 0x3F));
    n = 2;
  } else if (cp < 0x10000) {
    u[0] = (char)(0xE0 | (cp >> 12));
    u[1] = (char)(0x80 | ((cp >> 6) & 0x3F));
    u[2] = (char)(0x80 | (cp & 0x3F));
    n = 3;
  } else {
    u[0] = (char)(0xF0 | (cp >> 18));
    u[1] = (char)(0x80 | ((cp >> 12) & 0x3F));
    u[2] = (char)(0x80 | ((cp >> 6) & 0x3F));
    u[3] = (char)(0x80 | (cp & 0x3F));
    n = 4;
  }
  return buffer_append(b, u, n);
}

/* A JSON string, unescaped into `out` (which may be NULL to skip it). */
static int read_string(Cursor *c, Buffer *out) {
  if (!take(c, '"')) {
    return 0;
  }
  while (c->at < c->end && *c->at != '"') {
    if (*c->at != '\\') {
      if (out && !buffer_append(out, c->at, 1)) {
        return 0;
      }
      ++c->at;
      continue;
    }
    if (c->end - c->at < 2) {
      return 0;
    }
    char e = c->at[1];
    c->at += 2;
    unsigned cp;
    switch (e) {
      case 'b': cp = '\b'; break;
      case 'f': cp = '\f'; break;
      case 'n': cp = '\n'; break;
      case 'r': cp = '\r'; break;
      case 't': cp = '\t'; break;
      case 'u':
        if (c->end - c->at < 4 || !hex4(c->at, &cp)) {
          return 0;
        }
        c->at += 4;
        if (cp >= 0xD800 && cp < 0xDC00 && c->end - c->at >= 6 && c->at[0] == '\\' && c->at[1] == 'u') {
          unsigned low;
          if (hex4(c->at + 2, &low) && low >= 0xDC00 && low < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            c->at += 6;
          }
        }
        break;
      default: cp = (unsigned char)e; break;
    }
    if (out && !append_utf8(out, cp)) {
      return 0;
    }
  }
  return take(c, '"');
}

/* Skips any JSON value; the library's texts nest only a few levels. */
static int skip_value(Cursor *c, int depth) {
  skip_space(c);
  if (c->at >= c->end || depth > 64) {
    return 0;
  }
  char open = *c->at;
  if (open == '"') {
    return read_string(c, NULL);
  }
  if (open == '{' || open == '[') {
    char close = open == '{' ? '}' : ']';
    ++c->at;
    if (take(c, close)) {
      return 1;
    }
    do {
      if (open == '{' && !(read_string(c, NULL) && take(c, ':'))) {
        return 0;
      }
      if (!skip_value(c, depth + 1)) {
        return 0;
      }
    } while (take(c, ','));
    return take(c, close);
  }
  while (c->at < c->end && *c->at != ',' && *c->at != '}' && *c->at != ']') {
    ++c->at;
  }
  return 1;
}

/* The string members of one JSON object, by name; other members are skipped.
 * `names` and `values` have `count` entries. */
static int read_object(Cursor *c, const char *const *names, Buffer *values, size_t count) {
  if (!take(c, '{')) {
    return 0;
  }
  if (take(c, '}')) {
    return 1;
  }
  do {
    Buffer key = {NULL, 0, 0};
    int ok = read_string(c, &key) && take(c, ':');
    Buffer *value = NULL;
    for (size_t i = 0; ok && i < count; ++i) {
      if (key.data && strcmp(key.data, names[i]) == 0) {
        value = &values[i];
      }
    }
    free(key.data);
    skip_space(c);
    if (ok && value && c->at < c->end && *c->at == '"') {
      value->len = 0;
      ok = read_string(c, value);
    } else if (ok) {
      ok = skip_value(c, 1);
    }
    if (!ok) {
      return 0;
    }
  } while (take(c, ','));
  return take(c, '}');
}

static const char *text_of(const Buffer *b) { return b->data ? b->data : ""; }

/* One line per diagnostic: severity, code, the path when it has one, the
 * message. */
static void print_diagnostics(const uint8_t *data, size_t len) {
  static const char *const names[] = {"severity", "code", "path", "message"};
  Cursor c = {(const char *)data, (const char *)data + len};
  Buffer key = {NULL, 0, 0};
  int ok = take(&c, '{') && read_string(&c, &key) && key.data && strcmp(key.data, "items") == 0 && take(&c, ':') &&
           take(&c, '[');
  free(key.data);
  if (ok && !take(&c, ']')) {
    do {
      Buffer values[4] = {{NULL, 0, 0}, {NULL, 0, 0}, {NULL, 0, 0}, {NULL, 0, 0}};
      ok = read_object(&c, names, values, 4);
      if (ok) {
        printf("  %s %s%s%s: %s\n", text_of(&values[0]), text_of(&values[1]), values[2].data ? " at " : "",
               values[2].data ? values[2].data : "", text_of(&values[3]));
      }
      for (size_t i = 0; i < 4; ++i) {
        free(values[i].data);
      }
    } while (ok && take(&c, ','));
  }
}

/* The error record as one line: kind, step and message. */
static void print_error(const uint8_t *data, size_t len) {
  static const char *const names[] = {"kind", "step", "message"};
  Cursor c = {(const char *)data, (const char *)data + len};
  Buffer values[3] = {{NULL, 0, 0}, {NULL, 0, 0}, {NULL, 0, 0}};
  if (read_object(&c, names, values, 3)) {
    printf("  failed: %s in step %s: %s\n", text_of(&values[0]), text_of(&values[1]), text_of(&values[2]));
  }
  for (size_t i = 0; i < 3; ++i) {
    free(values[i].data);
  }
}

static int usage(void) {
  fprintf(stderr,
          "usage: vornask_host [--render | --preview] [--out PATH] [--page N] [--scale S]\n"
          "                    TEMPLATE DEFINITIONS PARAMS\n"
          "       vornask_host [--render | --preview] [--out PATH] --request REQUEST.json\n"
          "Validates a document through the vornask library and prints its diagnostics;\n"
          "--render writes its PDF (to --out, default document.pdf), --preview writes a PNG\n"
          "of each page (to --out, default document.png; several pages as PATH-1.png, ...),\n"
          "--page N previews page N only (from 1), --scale S sets the pixels per point.\n");
  return 2;
}

/* The bytes, written by their length: PDF and PNG hold NUL bytes. */
static int write_bytes(const char *path, const uint8_t *data, size_t len) {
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

/* Every page image of a preview: one page goes to `out` itself, several to
 * `out` less its .png, then -1.png, -2.png and so on. */
static int write_pngs(const VornaskResult *result, const char *out) {
  size_t count = 0;
  if (vornask_result_page_count(result, &count) != 0) {
    return 0;
  }
  size_t stem = strlen(out);
  if (stem >= 4 && strcmp(out + stem - 4, ".png") == 0) {
    stem -= 4;
  }
  for (size_t i = 0; i < count; ++i) {
    const uint8_t *data = NULL;
    size_t len = 0;
    if (vornask_result_page_png(result, i, &data, &len) != 0) {
      return 0;
    }
    Buffer path = {NULL, 0, 0};
    char suffix[32];
    snprintf(suffix, sizeof suffix, "-%zu.png", i + 1);
    int ok = count == 1 ? buffer_append_text(&path, out)
                        : buffer_append(&path, out, stem) && buffer_append_text(&path, suffix);
    ok = ok && write_bytes(path.data, data, len);
    if (ok) {
      printf("wrote %zu bytes of PNG to %s\n", len, path.data);
    }
    free(path.data);
    if (!ok) {
      return 0;
    }
  }
  return 1;
}

typedef enum { VALIDATE, RENDER, PREVIEW } Mode;

int main(int argc, char **argv) {
  Mode mode = VALIDATE;
  const char *out = NULL;
  const char *request_path = NULL;
  const char *page = NULL;
  const char *scale = NULL;
  const char *files[3];
  int file_count = 0;
  for (int i = 1; i < argc; ++i) {
    const char *arg = argv[i];
    int has_value = i + 1 < argc;
    if (strcmp(arg, "--render") == 0 || strcmp(arg, "--preview") == 0) {
      if (mode != VALIDATE) {
        return usage();
      }
      mode = arg[2] == 'r' ? RENDER : PREVIEW;
    } else if (strcmp(arg, "--out") == 0 && has_value) {
      out = argv[++i];
    } else if (strcmp(arg, "--request") == 0 && has_value) {
      request_path = argv[++i];
    } else if (strcmp(arg, "--page") == 0 && has_value) {
      page = argv[++i];
    } else if (strcmp(arg, "--scale") == 0 && has_value) {
      scale = argv[++i];
    } else if (arg[0] == '-' && arg[1] == '-') {
      return usage();
    } else if (file_count < 3) {
      files[file_count++] = arg;
    } else {
      return usage();
    }
  }
  if ((request_path ? file_count != 0 : file_count != 3) || (request_path && (page || scale)) || (mode != PREVIEW && (page || scale)) || (mode == VALIDATE && out)) {
    return usage();
  }
  char *end = NULL;
  unsigned long page_number = 0;
  if (page) {
    page_number = strtoul(page, &end, 10);
    if (*page == '-' || *end != '\0' || page_number == 0) {
      return usage();
    }
  }
  if (scale) {
    double value = strtod(scale, &end);
    if (*end != '\0' || !(value > 0)) {
      return usage();
    }
  }
  if (out == NULL) {
    out = mode == RENDER ? "document.pdf" : "document.png";
  }

  Buffer request = {NULL, 0, 0};
  int ok;
  if (request_path) {
    ok = read_file(request_path, &request);
  } else {
    ok = buffer_append_text(&request, "{") && append_member(&request, "template", files[0], 1) &&
         append_member(&request, "definitions", files[1], 0) && append_member(&request, "params", files[2], 0);
    if (ok && page) {
      char member[48];
      snprintf(member, sizeof member, ",\"pageIndex\":%lu", page_number - 1);
      ok = buffer_append_text(&request, member);
    }
    /* The scale was checked as a number above; JSON takes it as written. */
    ok = ok && (!scale || (buffer_append_text(&request, ",\"scale\":") && buffer_append_text(&request, scale)));
    ok = ok && buffer_append_text(&request, "}");
  }
  if (!ok) {
    free(request.data);
    return 2;
  }

  print_engine_info();

  VornaskResult *result = NULL;
  const uint8_t *text = (const uint8_t *)(request.data ? request.data : "");
  static const char *const mode_names[] = {"validate", "render", "preview"};
  int32_t status = mode == RENDER    ? vornask_render(text, request.len, &result)
                   : mode == PREVIEW ? vornask_preview(text, request.len, &result)
                                     : vornask_validate(text, request.len, &result);
  free(request.data);

  uint32_t success = 0;
  const uint8_t *data = NULL;
  size_t len = 0;
  vornask_result_success(result, &success);
  printf("%s: status %d, success %u\n", mode_names[mode], (int)status, (unsigned)success);
  if (vornask_result_json(result, &data, &len) == 0) {
    print_part("result", data, len);
  }
  if (vornask_result_diagnostics_json(result, &data, &len) == 0 && len > 0) {
    print_part("diagnostics", data, len);
    print_diagnostics(data, len);
  }
  if (vornask_result_error_json(result, &data, &len) == 0 && len > 0) {
    print_part("error", data, len);
    print_error(data, len);
  }
  int written = 1;
  if (mode == RENDER && success && vornask_result_pdf(result, &data, &len) == 0) {
    written = write_bytes(out, data, len);
    if (written) {
      printf("wrote %zu bytes of PDF to %s\n", len, out);
    }
  } else if (mode == PREVIEW && success) {
    written = write_pngs(result, out);
  }
  vornask_result_free(result);
  if (!written) {
    return 2;
  }
  return status == 0 ? 0 : 1;
}
