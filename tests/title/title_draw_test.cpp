// The title as it reaches the renderer: the level bar, filled from the
// threshold that entered the level to the one that leaves it (like the
// result panel), and the key focus frame, drawn only by the topmost owner.
#include <vector>

#include "media/font.h"
#include "media/sheets.h"
#include "profile/profile.h"
#include "tests/media/media_fixture.h"
#include "title/title.h"
#include "ui/key_focus.h"

namespace {

using mediatest::Bounds;
using mediatest::Box;

constexpr int kFillFrame = 7;
constexpr float kFillHeight = 24;

class TitleDrawTest : public mediatest::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    // Frame 7 (the fill) is the only 24 px high frame of the sheet.
    std::vector<mediatest::AniFrame> frames(8, {0, 0, 40, 10, 10, 0, 0});
    frames[kFillFrame] = {0, 0, 0, 240, 24, 0, 0};
    LoadSheet(kSheetLevel, "level", 256, 64, frames);
    savedFont = g_Font;
    g_Font = new Font();
    savedLevel = g_Profile.level;
  }
  void TearDown() override {
    delete g_Font;
    g_Font = savedFont;
    g_Profile.level = savedLevel;
    MediaTest::TearDown();
  }
  // Width of the fill drawn by the title's user panel (0 when none is drawn).
  float FillWidth() {
    CTitle title;
    Drawn();
    title.DrawUserInfo();
    float width = 0;
    for (const auto& q : Drawn()) {
      const Box b = Bounds(q);
      if (b.h() > kFillHeight - 0.01f && b.h() < kFillHeight + 0.01f) width = b.w();
    }
    return width;
  }
  Font* savedFont = nullptr;
  PlayerRecord::Level savedLevel{};
};

TEST_F(TitleDrawTest, FillRunsFromThisLevelsThresholdToTheNext) {
  struct Case {
    const char* name;
    int level, exp;
    float width;
  } cases[] = {
      {"level 1 half way to 100", 1, 50, 120},
      {"level 4 half way from 600 to 1000", 4, 800, 120},
      {"level 4 just entered", 4, 600, 0},
      {"level 49 a quarter of the way", 49, 28800000 + 1250000, 60},
      {"the last level is full", kMaxUserLv, 33800000, 240},
  };
  for (const Case& c : cases) {
    g_Profile.level.level = c.level;
    g_Profile.level.exp = c.exp;
    EXPECT_NEAR(FillWidth(), c.width, 1.0f) << c.name;
    EXPECT_EQ(LevelProgress(c.level, c.exp, 240), static_cast<int>(c.width)) << c.name;
  }
}

// Centre of what was drawn since the last call, logical (y down); false
// when nothing was.
bool DrawnCentre(std::vector<std::vector<engine::Vertex>> quads, float* x, float* y) {
  if (quads.empty()) return false;
  std::vector<engine::Vertex> all;
  for (const auto& q : quads) all.insert(all.end(), q.begin(), q.end());
  const Box b = Bounds(all);
  *x = (b.x0 + b.x1) / 2, *y = APP_HEIGHT - (b.y0 + b.y1) / 2;
  return true;
}

TEST_F(TitleDrawTest, TheFocusFrameIsDrawnOnlyByTheWindowOnTop) {
  std::vector<mediatest::AniFrame> frames(60, {0, 0, 0, 40, 30, 0, 0});
  LoadSheet(kSheetHome, "home", 64, 64, frames);
  LoadSheet(kSheetPop0, "pop0", 64, 64, frames);
  CTitle title;
  title.state = kTitleMenu;
  title.CreateMainMenuButton();
  auto centreOf = [](const CUICtrl& c, int id, float* x, float* y) {
    int l, t, w, h;
    ASSERT_TRUE(ControlRect(c, id, &l, &t, &w, &h));
    *x = l + w / 2.0f, *y = t + h / 2.0f;
  };
  float fx, fy, bx, by;
  Drawn();
  title.KeyDown("Right");  // the story button
  title.DrawKeyFocus();
  ASSERT_TRUE(DrawnCentre(Drawn(), &fx, &fy));
  centreOf(title.controls, 24, &bx, &by);
  EXPECT_NEAR(fx, bx, 1);
  EXPECT_NEAR(fy, by, 1);
  // Over the exit dialog the menu's frame is gone until a key moves the
  // dialog's own focus.
  title.SetExitGame();
  title.Process();
  title.DrawKeyFocus();
  EXPECT_FALSE(DrawnCentre(Drawn(), &fx, &fy));
  title.KeyDown("Right");
  title.DrawKeyFocus();
  ASSERT_TRUE(DrawnCentre(Drawn(), &fx, &fy));
  centreOf(title.overlay, 73, &bx, &by);
  EXPECT_NEAR(fx, bx, 1);
  EXPECT_NEAR(fy, by, 1);
  // Closed, the menu's frame is back on the button it was on.
  title.DestroyExitGame();
  title.Process();
  title.DrawKeyFocus();
  ASSERT_TRUE(DrawnCentre(Drawn(), &fx, &fy));
  centreOf(title.controls, 24, &bx, &by);
  EXPECT_NEAR(fx, bx, 1);
}

TEST(LevelProgress, HostileLevelsAndExperienceStayInsideTheBar) {
  EXPECT_EQ(LevelProgress(0, 50, 122), 61);  // below 1 reads as level 1
  EXPECT_EQ(LevelProgress(-7, -500, 122), 0);
  EXPECT_EQ(LevelProgress(3, 1e12, 122), 122);
  EXPECT_EQ(LevelProgress(999, 0, 122), 122);
}

}  // namespace
