// The event trace writer.
#include "util/trace.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>

// Writes one JSON line per event to a single shared stream, which TraceOpen sets and Trace uses.
// The first failed write latches a flag that silences later events until TraceOpen is called
// again.
long long g_TraceFrame = 0;
static FILE* s_traceOut = nullptr;
static bool s_traceFailed = false;

void TraceOpen(FILE* out) {
  // The writer owns the stream it was given and closes it when replaced, except stdout and stderr,
  // which the rest of the process still uses.
  if (s_traceOut && s_traceOut != stdout && s_traceOut != stderr) fclose(s_traceOut);
  s_traceOut = out;
  s_traceFailed = false;
}

bool TraceWriteFailed() { return s_traceFailed; }

bool TraceOn() { return s_traceOut != nullptr; }

void Trace(const char* event, const char* fields, ...) {
  if (!s_traceOut || s_traceFailed) return;
  fprintf(s_traceOut, "{\"frame\": %lld, \"event\": \"%s\"", g_TraceFrame, event);
  if (fields && *fields) {
    fputs(", ", s_traceOut);
    va_list ap;
    va_start(ap, fields);
    vfprintf(s_traceOut, fields, ap);
    va_end(ap);
  }
  fputs("}\n", s_traceOut);
  // A full disk (or /dev/full) only shows when the line is flushed: said
  // once, and the run's exit status tells it too (TraceWriteFailed).
  if (fflush(s_traceOut) != 0 || ferror(s_traceOut)) {
    s_traceFailed = true;
    fprintf(stderr, "sixfold: the trace cannot be written: %s\n", strerror(errno));
  }
}

void TraceEscape(const char* in, char* out, int outSize) {
  int n = 0;
  if (outSize <= 0) return;
  for (; in && *in && n < outSize - 1; ++in) {
    // Unsigned, because where char is signed, bytes from 0x80 up would be negative and pass the
    // control-character test below.
    unsigned char ch = static_cast<unsigned char>(*in);
    const char* rep = nullptr;
    char buf[8];
    if (ch == '"') rep = "\\\"";
    else if (ch == '\\') rep = "\\\\";
    else if (ch == '\n') rep = "\\n";
    else if (ch < 0x20) { snprintf(buf, sizeof buf, "\\u%04x", ch); rep = buf; }
    if (rep) {
      int len = 0;
      while (rep[len]) ++len;
      // An escape goes in whole or ends the copy: with outSize 8 and n 6, a two-byte escape would
      // leave no room for the terminator.
      if (n + len >= outSize) break;
      for (int i = 0; i < len; ++i) out[n++] = rep[i];
    } else {
      out[n++] = static_cast<char>(ch);
    }
  }
  out[n] = 0;
}
