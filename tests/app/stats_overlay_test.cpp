// --stats: the first frame timed on its own, then once a second a trace line
// with the second's figures and those figures on the screen; off, nothing.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/stats_overlay.h"
#include "tests/app/frame_fixture.h"
#include "util/trace.h"

namespace {

class StatsOverlayTest : public FrameTest {
 protected:
  void TearDown() override {
    g_StatsOverlay.SetEnabled(false);
    TraceOpen(nullptr);  // closes the file
    FrameTest::TearDown();
  }
  std::string TraceText() {
    std::fflush(trace);
    std::string text;
    std::rewind(trace);
    char buf[512];
    while (std::fgets(buf, sizeof buf, trace)) text += buf;
    return text;
  }
  FILE* trace = std::tmpfile();
};

TEST_F(StatsOverlayTest, FirstFrameThenOnceASecondInTheTraceAndOnTheScreen) {
  ASSERT_NE(trace, nullptr);
  TraceOpen(trace);
  g_StatsOverlay.SetEnabled(true);
  RunFrame();
  RunFrame();
  EXPECT_NE(TraceText().find("\"first_frame_ms\""), std::string::npos);
  EXPECT_EQ(TraceText().find("\"frame_ms\""), std::string::npos);  // no second yet
  const int quadsBefore = engine::Renderer::LastFrameStats().quads;
  // 20 ms frames until the first second's figures come (a loaded machine
  // stretches the frames, so the count is not fixed).
  for (int i = 0; i < 400 && TraceText().find("\"frame_ms\"") == std::string::npos; ++i) {
    usleep(20000);
    RunFrame();
  }
  const std::string text = TraceText();
  for (const char* field : {"\"frames\"", "\"frame_ms\"", "\"max_frame_ms\"", "\"cpu_ms\"",
                            "\"draw_calls\"", "\"quads\"", "\"fill\"", "\"redrawn\""})
    EXPECT_NE(text.find(field), std::string::npos) << field;
  const CStatsOverlay::Figures& f = g_StatsOverlay.Shown();
  // A second holds at most ~50 frames that each sleep 20 ms.
  EXPECT_GT(f.frames, 0);
  EXPECT_LE(f.frames, 52);
  EXPECT_GT(f.frameMs, 15);
  EXPECT_GE(f.maxFrameMs, f.frameMs);
  // The figures are drawn over the frame: its box and text add quads.
  RunFrame();
  EXPECT_GT(engine::Renderer::LastFrameStats().quads, quadsBefore);
}

TEST_F(StatsOverlayTest, OffItNeitherTracesNorDraws) {
  ASSERT_NE(trace, nullptr);
  TraceOpen(trace);
  for (int i = 0; i < 3; ++i) RunFrame();
  const int quads = engine::Renderer::LastFrameStats().quads;
  EXPECT_EQ(TraceText().find("\"stats\""), std::string::npos);
  RunFrame();
  EXPECT_EQ(engine::Renderer::LastFrameStats().quads, quads);
}

}  // namespace
