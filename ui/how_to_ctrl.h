// CHowToCtrl: the how-to window. A shell with an open flag and its own
// control set; no screen opens it, so every operation leaves it closed and
// takes no touch.
#pragma once

#include "ui/ui_ctrl.h"

class CHowToCtrl {
 public:
  CHowToCtrl();
  void Create();
  void Destroy();
  void Process();
  void Draw();
  int TouchIn(int x, int y);
  int TouchMove(int x, int y);
  int TouchOut(int x, int y);
  bool isOpen() const { return open; }

 private:
  bool open = false;
  CUICtrl ctrl;
};
