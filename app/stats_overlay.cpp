// The --stats overlay and its trace event. Times are wall-clock (steady) and
// process CPU time, so a software rasteriser's threads count too; the
// drawing figures are the renderer's for the frame before.
#include "app/stats_overlay.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

#include "media/engine/engine.h"
#include "media/font.h"
#include "media/graphics.h"
#include "util/frame_values.h"
#include "util/trace.h"

CStatsOverlay g_StatsOverlay;

namespace {

int64_t Now(clockid_t clock) {
  timespec t;
  clock_gettime(clock, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// When the program was loaded: the first frame is timed from here.
const int64_t s_startNs = Now(CLOCK_MONOTONIC);

constexpr int64_t kSecondNs = 1000000000;

}  // namespace

void CStatsOverlay::SetEnabled(bool on) {
  enabled = on;
  started = firstDone = false;
  sum = shown = Figures();
  lines[0][0] = lines[1][0] = '\0';
}

void CStatsOverlay::FrameBegin() {
  if (!enabled) return;
  const int64_t wall = Now(CLOCK_MONOTONIC), cpu = Now(CLOCK_PROCESS_CPUTIME_ID);
  if (!started || !firstDone) {
    // The first frame is timed on its own: from the program's start to its
    // end, which is when it is up on the screen.
    if (started) {
      firstDone = true;
      Trace("stats", "\"first_frame_ms\": %.1f", (wall - s_startNs) / 1e6);
    }
    started = true;
    lastWallNs = wall, lastCpuNs = cpu, secondStartNs = wall;
    return;
  }
  const double frameMs = (wall - lastWallNs) / 1e6, cpuMs = (cpu - lastCpuNs) / 1e6;
  lastWallNs = wall, lastCpuNs = cpu;
  const engine::FrameStats f = engine::Renderer::LastFrameStats();
  const engine::Vec2 size = engine::Renderer::GetFrameSize();
  const double screen = std::max(1.0, double(size.x) * size.y);
  sum.frameMs += frameMs;
  sum.maxFrameMs = std::max(sum.maxFrameMs, frameMs);
  sum.cpuMs += cpuMs;
  sum.maxCpuMs = std::max(sum.maxCpuMs, cpuMs);
  sum.drawCalls += f.drawCalls;
  sum.quads += f.quads;
  sum.fill += f.pixels / screen;
  sum.redrawn += f.redrawn / screen;
  sum.skipped += f.skipped;
  ++sum.frames;
  if (wall - secondStartNs >= kSecondNs) Publish(wall);
}

void CStatsOverlay::Publish(int64_t now) {
  const double n = std::max(1, sum.frames);
  shown = sum;
  shown.frameMs /= n, shown.cpuMs /= n, shown.drawCalls /= n, shown.quads /= n;
  shown.fill /= n, shown.redrawn /= n, shown.skipped /= n;
  sum = Figures();
  secondStartNs = now;
  Trace("stats",
        "\"t_ms\": %.0f, \"frames\": %d, \"frame_ms\": %.2f, \"max_frame_ms\": %.2f, "
        "\"cpu_ms\": %.2f, \"max_cpu_ms\": %.2f, \"draw_calls\": %.1f, \"quads\": %.1f, "
        "\"fill\": %.3f, \"redrawn\": %.3f, \"skipped\": %.3f",
        (now - s_startNs) / 1e6, shown.frames, shown.frameMs, shown.maxFrameMs, shown.cpuMs,
        shown.maxCpuMs, shown.drawCalls, shown.quads, shown.fill, shown.redrawn, shown.skipped);
  std::snprintf(lines[0], sizeof lines[0], "%.0f fps  frame %.1f ms (max %.1f)  cpu %.1f ms",
                shown.frameMs > 0 ? 1000.0 / shown.frameMs : 0.0, shown.frameMs, shown.maxFrameMs,
                shown.cpuMs);
  std::snprintf(lines[1], sizeof lines[1],
                "draws %.0f  quads %.0f  fill %.2f  redrawn %.2f  skipped %.2f", shown.drawCalls,
                shown.quads, shown.fill, shown.redrawn, shown.skipped);
}

void CStatsOverlay::Draw() {
  if (!enabled || !g_Grp || !g_Font || !lines[0][0]) return;
  g_Grp->FillRectAlpha(0, 0, 580, 58, 0, 0, 0, 170);
  g_Font->SetSize(18);
  g_Font->DrawText(lines[0], 8, 24, 0, 255, 255, 255, 255);
  g_Font->DrawText(lines[1], 8, 50, 0, 200, 255, 200, 255);
}
