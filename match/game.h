// CGame: the match process (state 4) that owns the puzzle engines of one
// match. The match comes with the match work; until then it shows a plain
// screen that says so, and the back key returns to the title.
#pragma once
#include "app/process.h"

class CGame : public IProcess {
 public:
  CGame();
  void Draw() override;
  void Process() override;
  void Init() override;
  void Free() override;
  int BackKey() override;
  void TouchIn(int x, int y, int id) override;
  void TouchOut(int x, int y, int id) override;
  void TouchMove(int x, int y, int id) override;
  int SendMess(int code, int a, int b, int c) override;
};
