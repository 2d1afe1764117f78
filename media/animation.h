// CAnimation: cut-out motions read from ".mot" files (little-endian), played
// one at a time with per-block timing; parts are drawn through g_Grp. Reached
// through g_AniMation.
#pragma once
#include <cstdint>

constexpr int kMotions = 50;
constexpr int kMotionBlocks = 100;
constexpr int kBlockParts = 100;
constexpr int kPartListValues = 20;

struct _MOTIONPART {
  int16_t sprite;  // sheet slot = sprite / 1000 + 59, frame = sprite % 1000
  int16_t x, y;
  int16_t pivotX, pivotY;
  int16_t angle;
  int16_t hidden;
  int16_t listCount;
  int16_t list[kPartListValues];
  int16_t reserved[2];
  int16_t scaleX, scaleY;  // tenths added to 1
  int16_t fade;            // alpha = 255 - fade
  int32_t reserved32;
  int16_t values[14];      // values[13] == 1 hides the part too
};

struct _MOTIONBLOCK {
  int partCount;
  _MOTIONPART parts[kBlockParts];
  int16_t dx, dy;
  int16_t reserved[3];
  int16_t duration;
};

struct _MOTIONDATA {
  _MOTIONBLOCK blocks[kMotionBlocks];
  int16_t lastFrame[kMotionBlocks];
};

class CAnimation {
 public:
  CAnimation();
  ~CAnimation();
  void Load(int motion, const char* name);
  void StartAni(int motion, int x, int y);
  int Process();
  void Draw();

  // Read access for tools and tests; null for a motion never loaded.
  const _MOTIONDATA* GetMotion(int motion) const;
  int GetBlockIndex() const { return block_; }
  int GetX() const { return x_; }
  int GetY() const { return y_; }

 private:
  const _MOTIONBLOCK* CurrentBlock() const;

  _MOTIONDATA* motions_[kMotions] = {};
  int motion_ = -1;
  int block_ = 0;
  int timer_ = 0;
  bool changed_ = false;
  int x_ = 0, y_ = 0;
};

extern CAnimation* g_AniMation;
