// The game's event trace: one JSON object a line, each with "frame" and
// "event", for tests and tools (--trace). Off unless opened.
#pragma once
#include <cstdio>

// Opens the trace on a stream (stdout or a file); null closes it.
void TraceOpen(FILE* out);
bool TraceOn();
// Whether a line could not be written since the trace was opened.
bool TraceWriteFailed();
// Writes {"frame": g_ProcTimer-based frame number, "event": event, <fields>}.
// `fields` is a printf format for the rest of the object's members, for
// example Trace("process", "\"from\": %d, \"to\": %d", a, b); null for none.
void Trace(const char* event, const char* fields = nullptr, ...)
    __attribute__((format(printf, 2, 3)));
// Frames since start (not wrapped like g_ProcTimer); the frame loop advances it.
extern long long g_TraceFrame;
// JSON-escapes `in` into `out` (always terminated), for text fields.
void TraceEscape(const char* in, char* out, int outSize);
