// The match display: bars cut to their length (mission boards, the attack
// gauge) as they reach the renderer, in both orientations, and block sheets
// loaded per skin and board.
#include <cmath>
#include <cstring>
#include <string>

#include "app/app_globals.h"
#include "match/game_main_ui.h"
#include "puzzles/registry.h"
#include "media/sheets.h"
#include "tests/media/media_fixture.h"

namespace {

using mediatest::Bounds;
using mediatest::Box;

class DisplayTest : public mediatest::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    // The HUD sheet: small frames everywhere, the mission bar (5) and the
    // attack gauge bar (48) at their real sizes.
    std::vector<mediatest::AniFrame> frames(97, {0, 200, 0, 4, 4, 0, 0});
    frames[5] = {0, 0, 0, 122, 21, 0, 0};
    frames[48] = {0, 130, 0, 24, 522, 0, 0};
    LoadSheet(11, "hud", 256, 600, frames);
    ui = new CGameMainUI();
    g_SelectGameMode = kModeStage;
    g_SelectGameType = kPuzzleTetris;
    g_PuzzleIdx[0] = kPuzzleTetris;
    g_PuzzleIdx[1] = -1;
    ui->stage = {};
    ui->stage.puzzleType = kPuzzleTetris;
    ui->Init();
    values = {};
    Drawn();
  }
  void TearDown() override {
    delete ui;
    mediatest::SetScreen(false, 720, 1280, true);
    MediaTest::TearDown();
  }
  // Widths of the drawn quads `h` px high.
  std::vector<float> WidthsOfHeight(float h) {
    std::vector<float> out;
    for (const auto& q : Drawn()) {
      const Box b = Bounds(q);
      if (b.h() > h - 0.01f && b.h() < h + 0.01f) out.push_back(b.w());
    }
    return out;
  }
  CGameMainUI* ui = nullptr;
  _GAMEVALUE values = {};
};

TEST_F(DisplayTest, ScaledBarsStartWhereTheyAreAsked) {
  // The scaled blit keeps a few pixels of rounding of its own; a bar grown
  // around its centre would miss by half its extra length.
  constexpr double kSlack = 3.5;
  CGameMainUI::DrawBar(11, 5, 10, 20, 61, 21, 0.9f, 1.0f);
  Box b = DrawnBox();
  EXPECT_NEAR(b.x0, 10, kSlack);
  EXPECT_NEAR(b.y0, 20, kSlack);
  EXPECT_NEAR(b.w(), 61 * 0.9f, 0.6);
  CGameMainUI::DrawBar(11, 5, 100, 200, 40, 21, 3.0f, 1.4f);
  b = DrawnBox();
  EXPECT_NEAR(b.x0, 100, kSlack);
  EXPECT_NEAR(b.y0, 200, kSlack);
  EXPECT_NEAR(b.w(), 120, 0.6);
  // An empty bar draws nothing at all.
  CGameMainUI::DrawBar(11, 5, 10, 20, 0, 21, 1, 1);
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(DisplayTest, MissionBarsFollowProgressInBothOrientations) {
  // Four single-line clears asked for; the counter of single clears moves.
  ui->stage.missionKind[0] = 1;
  ui->stage.missionA[0] = 1;
  ui->stage.missionB[0] = 4;
  const struct {
    int value;
    int len;  // of 122
  } cases[] = {{0, 0}, {1, 30}, {2, 61}, {4, 122}, {9, 122}, {-5, 0}};
  for (bool landscape : {false, true}) {
    mediatest::SetScreen(landscape, 720, 1280, true);
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << (landscape ? "landscape " : "portrait ") << c.value);
      values.v[kGvClearCount + 1] = c.value;
      if (landscape) ui->DrawMissionBoard2(&values);
      else ui->DrawMissionBoard(&values);
      const std::vector<float> bars = WidthsOfHeight(21);
      if (c.len == 0) {
        EXPECT_TRUE(bars.empty());
        continue;
      }
      ASSERT_EQ(bars.size(), 1u);
      EXPECT_NEAR(bars[0], c.len * (landscape ? 1.0f : 0.9f), 1.0);
    }
  }
}

TEST_F(DisplayTest, AttackGaugeRisesWithThePendingAttack) {
  const struct {
    int attack, height;
  } cases[] = {{1, 26}, {5, 130}, {20, 522}, {45, 522}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attack);
    values.v[kGvAttackPending] = c.attack;
    ui->Draw(&values, nullptr);
    EXPECT_EQ(WidthsOfHeight(static_cast<float>(c.height)), std::vector<float>{24});
  }
  values.v[kGvAttackPending] = 0;
  ui->Draw(&values, nullptr);
  for (float w : WidthsOfHeight(26)) EXPECT_NE(w, 24);
}

// The clear banner pops onto the result panel's title strip opaque from its
// first frame: a banner fading in would let the panel's "RESULT" header
// show through it.
TEST_F(DisplayTest, TheClearBannerHidesThePanelHeaderFromItsFirstFrame) {
  std::vector<mediatest::AniFrame> frames(60, {0, 0, 0, 4, 4, 0, 0});
  frames[5] = {0, 0, 0, 520, 150, 260, 75};
  frames[7] = {0, 0, 0, 640, 640, 320, 320};
  LoadSheet(kSheetPop, "pop", 1024, 1024, frames);
  ui->windowType = kWindowClear;
  for (int t = 0; t <= 14; ++t) {
    ui->windowTimer = t;
    Drawn();
    ui->DrawPopUP();
    int banners = 0;
    for (const auto& q : Drawn()) {
      const Box b = Bounds(q);
      if (b.w() < 519 || b.w() > 720 || std::abs(b.h() / b.w() - 150.0f / 520) > 0.01f) continue;
      ++banners;
      for (const auto& v : q) EXPECT_EQ(v.a, 255) << "frame " << t;
    }
    EXPECT_EQ(banners, 1) << "frame " << t;
  }
}

TEST_F(DisplayTest, BlockSheetsGoToTheBoardsSlotsAndBadRequestsAreIgnored) {
  assets->WriteSolidPng("b_tetris.png", 8, 8);
  for (int k = 1; k <= 5; ++k) assets->WriteSolidPng("b_tetris_0" + std::to_string(k) + ".png", 8, 8);
  assets->Write("b_tetris.ani", mediatest::AniBytes({{0, 0, 0, 4, 4, 0, 0}, {0, 4, 0, 4, 4, 0, 0}}));
  ui->LoadBlockImage(kPuzzleTetris, 3, true, 0);
  EXPECT_EQ(g_Grp->GetFrameCount(13), 2);  // the skin over the base's frame table
  EXPECT_EQ(g_Grp->GetFrameCount(14), 2);  // and its copy for the clear flashes
  ui->LoadBlockImage(kPuzzleTetris, 9, true, 1);  // board 1 draws its own skin
  EXPECT_EQ(g_Grp->GetFrameCount(23), 2);
  EXPECT_EQ(g_Grp->GetFrameCount(24), 2);
  for (auto bad : {std::pair<int, int>{0, 0}, {6, 0}, {99, 0}, {1, 2}, {1, -1}}) {
    ui->LoadBlockImage(bad.first, 0, true, bad.second);
  }
  EXPECT_EQ(g_Grp->GetFrameCount(13), 2);
}

TEST_F(DisplayTest, EffectsDrawTheirKindAndIgnoreHostileValues) {
  // The window sheet with every frame the banners use, at 10 x 10.
  std::vector<mediatest::AniFrame> pop(83, {0, 0, 0, 10, 10, 5, 5});
  LoadSheet(42, "popfx", 32, 32, pop);
  const struct {
    const char* name;
    int kind, target, amount, source;
    bool drawn;
  } cases[] = {
      {"clear count", kEffectClearText, 2, 0, 0, true},
      {"four lines", kEffectClearText, 4, 0, 0, true},
      {"combo", kEffectComboText, 3, 0, 0, true},
      {"spin banner", kEffectSpecialText, 2, 0, 0, true},
      {"special move past the banners", kEffectSpecialText, 40, 0, 0, false},
      {"special move below the banners", kEffectSpecialText, -3, 0, 0, false},
      {"classic level-up", kEffectLevelUp, 0, 5, 0, true},
      {"attack orb", kEffectAttack, 1, 3, 0, true},
      {"cut-in of an unknown character", kEffectCutIn, 5000, 1, 0, false},
      {"cut-in of a negative character", kEffectCutIn, -4, 1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui->InitEffect();
    ASSERT_GE(ui->CreateEffect(c.kind, APP_WC, APP_HC, c.target, c.amount, 0, 0, c.source), 0);
    ui->effect[0].step = 12;
    Drawn();
    ui->DrawEffect();
    EXPECT_EQ(!Drawn().empty(), c.drawn);
  }
}

}  // namespace
