// CAnimation: the ".mot" field order, counts beyond the limits, block
// timing and wrap, and how parts are drawn (sheet 59 + sprite / 1000,
// scale in tenths, fade, hide switches, pivots).
#include "media/animation.h"

#include "media_fixture.h"

namespace mediatest {
namespace {

// One part as a test describes it. MotBytes writes `sprite` apart from the other fields, ahead of
// them.
struct MotPart {
  int sprite = 0, x = 0, y = 0, pivotX = 0, pivotY = 0, angle = 0, hidden = 0;
  std::vector<int> list;
  int scaleX = 0, scaleY = 0, fade = 0, hide2 = 0;
};
struct MotFrame {
  std::vector<MotPart> parts;
  int dx = 0, dy = 0, duration = 0;
  int partCount = -1;  // written count; -1 = parts.size()
};
// `start` is the block that receives the first frame; the following frames go into the blocks
// after it.
struct MotAction {
  int start;
  std::vector<MotFrame> frames;
  int last = -99;  // written last frame; -99 = frames.size() - 1
};

// Builds the file as 16-bit values, low byte first. A part's sprite stands before its other
// fields: the first follows the part count, and later ones close the part before them. After the
// last part that place holds dx. Two parts therefore give count, sprite 0, fields 0, sprite 1,
// fields 1, dx, dy.
std::vector<uint8_t> MotBytes(const std::vector<MotAction>& actions) {
  std::vector<uint8_t> b;
  // Masking after the shift also writes negatives in two's complement: -5 becomes FB FF.
  auto s16 = [&b](int v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); };
  s16(static_cast<int>(actions.size()));
  for (const MotAction& a : actions) {
    s16(a.start);
    s16(a.last != -99 ? a.last : static_cast<int>(a.frames.size()) - 1);
    for (const MotFrame& f : a.frames) {
      s16(f.partCount >= 0 ? f.partCount : static_cast<int>(f.parts.size()));
      // A frame without parts has no sprite to write, so dx takes this place directly.
      s16(f.parts.empty() ? f.dx : f.parts[0].sprite);
      for (size_t p = 0; p < f.parts.size(); ++p) {
        const MotPart& q = f.parts[p];
        for (int v : {q.x, q.y, q.pivotX, q.pivotY, q.angle, q.hidden}) s16(v);
        s16(static_cast<int>(q.list.size()));
        for (int v : q.list) s16(v);
        s16(-7), s16(-8);  // reserved
        s16(q.scaleX), s16(q.scaleY), s16(q.fade);
        for (int i = 0; i < 4; ++i) b.push_back(0xAB);  // reserved 32 bits
        // Thirteen filler values 1 to 13; hide2 comes right behind them and is read back as
        // values[13].
        for (int i = 0; i < 13; ++i) s16(i + 1);
        s16(q.hide2);
        s16(p + 1 < f.parts.size() ? f.parts[p + 1].sprite : f.dx);
      }
      s16(f.dy), s16(1), s16(2), s16(3), s16(f.duration);
    }
  }
  return b;
}

class AnimationTest : public MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    std::vector<AniFrame> frames;
    // Eight frames of 20 x 10 side by side fill the 160 x 10 sheet. Slot 59 serves sprites 0 to
    // 999.
    for (int i = 0; i < 8; ++i) frames.push_back({0, i * 20, 0, 20, 10, 0, 0});
    LoadSheet(59, "joker", 160, 10, frames);
    anim = new CAnimation();
  }
  // The animation goes first, while what MediaTest set up still exists.
  void TearDown() override {
    delete anim;
    MediaTest::TearDown();
  }
  // Rewrites the same m.mot on each call, then loads it by its name without the extension.
  void Load(int motion, const std::vector<MotAction>& actions) {
    assets->Write("m.mot", MotBytes(actions));
    anim->Load(motion, "m");
  }
  // Updates until the block index changes or the motion wraps.
  int UpdatesInBlock(int* wrapped) {
    // The count includes the update that leaves the block. Testing `r` as well catches a wrap that
    // keeps the index, as in a motion of one block. After 999 updates without either, it returns
    // -1 and leaves *wrapped untouched.
    const int block = anim->GetBlockIndex();
    for (int n = 1; n < 1000; ++n) {
      const int r = anim->Process();
      if (r || anim->GetBlockIndex() != block) {
        *wrapped = r;
        return n;
      }
    }
    return -1;
  }
  CAnimation* anim = nullptr;
};

TEST_F(AnimationTest, FieldsInFileOrder) {
  MotPart p;
  p.sprite = 1234, p.x = -5, p.y = 6, p.pivotX = 7, p.pivotY = -8, p.angle = 45, p.hidden = 0;
  p.list = {11, 12, 13}, p.scaleX = 5, p.scaleY = -2, p.fade = 30, p.hide2 = 1;
  MotFrame f;
  // Two parts with different sprites show that the second sprite is picked up from the end of the
  // first part.
  f.parts = {p, p};
  f.parts[1].sprite = 2;
  f.dx = 3, f.dy = -4, f.duration = 9;
  Load(4, {{2, {f}}});
  const _MOTIONDATA* m = anim->GetMotion(4);
  ASSERT_NE(m, nullptr);
  // The last frame counts from the action's start: one frame starting at block 2 gives 0, not 2.
  EXPECT_EQ(m->lastFrame[2], 0);
  const _MOTIONBLOCK& b = m->blocks[2];
  ASSERT_EQ(b.partCount, 2);
  const _MOTIONPART& q = b.parts[0];
  EXPECT_EQ(q.sprite, 1234);
  EXPECT_EQ(q.x, -5);
  EXPECT_EQ(q.pivotY, -8);
  EXPECT_EQ(q.angle, 45);
  EXPECT_EQ(q.listCount, 3);
  EXPECT_EQ(q.list[2], 13);
  EXPECT_EQ(q.reserved[1], -8);
  EXPECT_EQ(q.scaleX, 5);
  EXPECT_EQ(q.scaleY, -2);
  EXPECT_EQ(q.fade, 30);
  EXPECT_EQ(q.values[0], 1);
  // The first of the thirteen fillers and, behind them, hide2; both happen to be 1.
  EXPECT_EQ(q.values[13], 1);
  EXPECT_EQ(b.parts[1].sprite, 2);
  EXPECT_EQ(b.dx, 3);
  EXPECT_EQ(b.dy, -4);
  EXPECT_EQ(b.reserved[2], 3);
  EXPECT_EQ(b.duration, 9);
  EXPECT_EQ(m->blocks[0].partCount, 0);  // blocks no action fills stay empty
}

TEST_F(AnimationTest, CountsBeyondTheLimitsAreCut) {
  MotPart p;
  p.sprite = 3;
  p.list = std::vector<int>(25, 9);
  // Marks the last list value that is kept; the five after it must be read and dropped.
  p.list[19] = 19;
  MotFrame f;
  f.parts = std::vector<MotPart>(kBlockParts + 20, p);
  f.parts[kBlockParts - 1].x = 77;
  f.dy = 5, f.duration = 4;
  // Three actions: an ordinary one, one at the last block whose second frame has no block left,
  // and one with a negative start.
  Load(0, {{0, {f}}, {kMotionBlocks - 1, {f, f}}, {-3, {f}}});
  const _MOTIONDATA* m = anim->GetMotion(0);
  const _MOTIONBLOCK& b = m->blocks[0];
  EXPECT_EQ(b.partCount, kBlockParts);
  EXPECT_EQ(b.parts[kBlockParts - 1].x, 77);
  EXPECT_EQ(b.parts[0].listCount, kPartListValues);
  EXPECT_EQ(b.parts[0].list[19], 19);
  EXPECT_EQ(b.dy, 5);  // the stream stayed in step past the cut values
  EXPECT_EQ(b.duration, 4);
  EXPECT_EQ(m->blocks[kMotionBlocks - 1].duration, 4);
  EXPECT_EQ(m->lastFrame[kMotionBlocks - 1], 0);  // the frame past block 99 is not kept

  // Huge counts in a short file end at the end of the file.
  std::vector<uint8_t> hostile = {0xFF, 0x7F, 0x00, 0x00, 0xFF, 0x7F, 0xFF, 0x7F, 0x01, 0x00};
  // The ten bytes read as 32767 actions, start 0, last frame 32767, 32767 parts and sprite 1, and
  // then the file ends.
  assets->Write("h.mot", hostile);
  anim->Load(1, "h");
  // Both counts are cut to their limits even though no data stands behind them.
  EXPECT_EQ(anim->GetMotion(1)->lastFrame[0], kMotionBlocks - 1);
  EXPECT_EQ(anim->GetMotion(1)->blocks[0].partCount, kBlockParts);
  anim->StartAni(1, 0, 0);
  for (int i = 0; i < 2000; ++i) anim->Process();  // steps through all 100 blocks
  anim->Draw();
  // Missing files and bad motion numbers.
  anim->Load(2, "absent");
  EXPECT_EQ(anim->GetMotion(2)->blocks[0].partCount, 0);
  anim->Load(kMotions, "m");
  anim->Load(-1, "m");
  EXPECT_EQ(anim->GetMotion(kMotions), nullptr);
  // An invalid number, like a motion never loaded, leaves Process with nothing to play, so it
  // returns 0.
  anim->StartAni(kMotions + 3, 0, 0);
  EXPECT_EQ(anim->Process(), 0);
  anim->Draw();
  anim->StartAni(30, 0, 0);  // never loaded
  EXPECT_EQ(anim->Process(), 0);
}

TEST_F(AnimationTest, BlockTimingAndWrap) {
  MotFrame a, b;
  a.duration = 3, a.dx = 2, a.dy = -1;
  b.duration = 3;
  const std::vector<MotAction> motion = {{0, {a, b}}};
  struct Case {
    int motion;
    int updates;
  };
  // The same duration of 3 lasts 7 updates in motions 0 and 1 but 5 in motion 2, so the pace
  // depends on the motion number too.
  for (const Case& c : {Case{0, 7}, Case{2, 5}, Case{1, 7}}) {
    Load(c.motion, motion);
    anim->StartAni(c.motion, 100, 50);
    int wrapped = -1;
    EXPECT_EQ(UpdatesInBlock(&wrapped), c.updates) << c.motion;
    EXPECT_EQ(wrapped, 0) << c.motion;
    EXPECT_EQ(anim->GetBlockIndex(), 1) << c.motion;
    // dx and dy apply on each update, including the one that leaves the block: after 7 updates x
    // is 100 + 14 = 114 and y is 50 - 7 = 43.
    EXPECT_EQ(anim->GetX(), 100 + 2 * c.updates) << c.motion;
    EXPECT_EQ(anim->GetY(), 50 - c.updates) << c.motion;
    // The last block returns 1 and starts over.
    EXPECT_EQ(UpdatesInBlock(&wrapped), c.updates) << c.motion;
    EXPECT_EQ(wrapped, 1) << c.motion;
    EXPECT_EQ(anim->GetBlockIndex(), 0) << c.motion;
  }
}

TEST_F(AnimationTest, PartsDraw) {
  MotPart plain, far, scaled, hidden, hidden2, faded;
  plain.sprite = 2, plain.x = 10;
  // 59 + 1005 / 1000 = 60, a slot with no sheet, so this part draws nothing.
  far.sprite = 1005;  // slot 60, never loaded
  scaled.sprite = 3, scaled.scaleX = 5, scaled.pivotX = 4, scaled.x = 100;
  hidden.sprite = 1, hidden.hidden = 1;
  hidden2.sprite = 1, hidden2.hide2 = 1;
  faded.sprite = 4, faded.fade = 100;
  MotFrame f;
  f.parts = {plain, far, scaled, hidden, hidden2, faded};
  Load(0, {{0, {f}}});
  anim->StartAni(0, 200, 300);
  g_Grp->rotateAngle = 33;  // Draw sets it for each part
  anim->Draw();
  auto q = Drawn();
  // `plain`, `scaled` and `faded` remain, in that order; `far` has no sheet and the other two are
  // hidden, one by each switch.
  ASSERT_EQ(q.size(), 3u);
  Box b = Bounds(q[0]);
  EXPECT_FLOAT_EQ(b.x0, 210);
  EXPECT_FLOAT_EQ(b.w(), 20);
  b = Bounds(q[1]);
  // scaleX is added to 1 in tenths: 20 x (1 + 0.5) = 30. A scaleY of 0 keeps the height of 10.
  EXPECT_FLOAT_EQ(b.w(), 30);  // 1.5 x 1
  EXPECT_FLOAT_EQ(b.h(), 10);
  // The fade is taken from full opacity: 255 - 100.
  EXPECT_EQ(q[2][0].a, 155);
  EXPECT_EQ(g_Grp->rotateAngle, 0);
  // The colour member keeps the pivot the part set.
  EXPECT_EQ(g_Grp->rotatePivotX, -4);
  EXPECT_EQ(g_Grp->rotatePivotY, kNoPivot);
}

}  // namespace
}  // namespace mediatest
