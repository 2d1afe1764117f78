// CTitle: the title process (state 2) with the main menu and the mode menus.
// The menus come with the title work; until then it shows a plain screen
// that says so.
#pragma once
#include "app/process.h"

class CTitle : public IProcess {
 public:
  CTitle();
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
