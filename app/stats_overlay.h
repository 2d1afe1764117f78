// CStatsOverlay: --stats. Measures every frame (time between frames, the
// process's CPU time, the renderer's draw calls, quads, fill, the share
// redrawn and the share of frames skipped as unchanged), shows the figures of the last second in a corner of the screen,
// and writes them to the trace once a second ("stats"). The frame calls it
// at the start and at the end of each frame; off, it does nothing.
#pragma once
#include <cstdint>

class CStatsOverlay {
 public:
  void SetEnabled(bool on);
  bool Enabled() const { return enabled; }
  // Start of a frame: the last frame's figures join the second's.
  void FrameBegin();
  // End of a frame, over everything else: the figures of the last second.
  void Draw();

  // A second's figures, per frame.
  struct Figures {
    double frameMs = 0, maxFrameMs = 0, cpuMs = 0, maxCpuMs = 0;
    double drawCalls = 0, quads = 0, fill = 0, redrawn = 0, skipped = 0;
    int frames = 0;
  };
  const Figures& Shown() const { return shown; }

 private:
  void Publish(int64_t now);
  bool enabled = false;
  bool started = false, firstDone = false;
  int64_t lastWallNs = 0, lastCpuNs = 0, secondStartNs = 0;
  Figures sum, shown;
  char lines[2][96] = {};
};

extern CStatsOverlay g_StatsOverlay;
