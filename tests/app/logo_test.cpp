// The logo process: frame 0 shows only, frame 1 loads, the title is asked
// for once three seconds of the clock have passed since construction.
#include <gtest/gtest.h>

#include "app/app_globals.h"
#include "app/logo.h"
#include "media/graphics.h"
#include "tests/app/frame_fixture.h"
#include "title/title_globals.h"
#include "util/util.h"

class LogoTest : public FrameTest {};

TEST_F(LogoTest, AsksForTheTitleOnlyAfterThreeSeconds) {
  struct Case {
    int64_t elapsedMs;
    bool title;
  } cases[] = {{0, false}, {2999, false}, {3000, false}, {3001, true}, {60000, true}};
  for (const Case& c : cases) {
    NextState = -1;
    CLogo logo;
    logo.Process();  // frame 0
    logo.Process();  // frame 1: the loads
    CUtil::AdvanceClock(c.elapsedMs);
    logo.Process();
    EXPECT_EQ(NextState == 2, c.title) << c.elapsedMs << " ms";
  }
  NextState = -1;
}

TEST_F(LogoTest, SlowLoadingFrameAsksForTheTitleOnTheNextFrame) {
  NextState = -1;
  CLogo logo;
  logo.Process();
  CUtil::AdvanceClock(5000);  // frame 1 is the loading frame
  logo.Process();
  EXPECT_EQ(NextState, -1);   // no request during the loads
  logo.Process();
  EXPECT_EQ(NextState, 2);
  NextState = -1;
}

TEST_F(LogoTest, WithoutAPartnerThePartnerImageStaysEmpty) {
  int saved = g_SelectPlayer;
  g_SelectPlayer = -1;
  if (g_Image[9]) g_Grp->UnloadImage(g_Image[9]);
  g_Image[9] = nullptr;
  CLogo logo;
  logo.Process();
  logo.Process();
  EXPECT_EQ(g_Image[9], nullptr);
  g_SelectPlayer = saved;
}

TEST_F(LogoTest, PausedTheLogoIsDrawnButDoesNotAdvance) {
  ReplaceProcessNow(new CLogo(), 0);
  auto* logo = static_cast<CLogo*>(g_Proc);
  g_bPause = true;
  for (int i = 0; i < 5; ++i) {
    CUtil::AdvanceClock(1000);
    RunFrame();
  }
  EXPECT_EQ(logo->FrameCount(), 0);
  EXPECT_EQ(NextState, -1);
  g_bPause = false;
}

TEST_F(LogoTest, HandsOverToTheTitleThroughTheFrame) {
  MainFrame::SetProcessFactory(nullptr);
  ReplaceProcessNow(new CLogo(), 0);
  int frames = 0;
  while (g_ProcState == 0 && frames < 1000) {
    RunFrame();
    CUtil::AdvanceClock(1000 / 60);
    ++frames;
  }
  EXPECT_EQ(g_ProcState, 2);
  // 3 s at 16 ms a frame: about 187 frames.
  EXPECT_GT(frames, 180);
  EXPECT_LT(frames, 195);
}
