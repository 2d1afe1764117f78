// CPuzzleProcess: the contract every puzzle engine fulfils, with the common
// members the match and its rules read and write. Engines add their own
// state after these.
#pragma once
#include "match/stage_data.h"

constexpr int kEngineEffectSlots = 240;
constexpr int kEffectFields = 10;

class CPuzzleProcess {
 public:
  virtual ~CPuzzleProcess() = default;
  virtual void Init() = 0;
  virtual void Process() = 0;
  virtual void Draw() = 0;
  virtual void Free() = 0;
  virtual int SendMess(int msg, int kind, int a, int b) = 0;
  virtual void TouchIn(int x, int y, int id) = 0;
  virtual void TouchOut(int x, int y, int id) = 0;
  virtual void TouchMove(int x, int y, int id) = 0;
  virtual void ProcessEffect() = 0;

  int32_t dropAmount = 0;
  _GAMEVALUE values = {};
  float boardScale = 1.0f;
  int32_t boardOffsetX = 0, boardOffsetY = 0;
  bool keyDown = false, keyLeft = false, keyRight = false;
  int32_t keyRepeat = 0;
  bool compactLayout = false;
  int32_t boardIndex = 0;
  bool isComputer = false;
  int32_t engineState = 0;
  int32_t puzzleType = 0;  // the rule set this engine plays
};
