// CPopupCtrl: the popup layer drawn over the current process; it sees
// touches before the process does. The dialogs themselves come with the
// popup work; until then no popup ever opens and no touch is taken.
#pragma once

class CPopupCtrl {
 public:
  CPopupCtrl();
  void Process();
  void Draw();
  // True while a popup is open.
  bool isPopCtrl() const;
  // Each returns 1 when the popup layer takes the touch, 0 to pass it on.
  int touchIn(int x, int y);
  int touchMove(int x, int y);
  int touchOut(int x, int y);
  // Relayout after an orientation switch.
  void Landscape();

 private:
  int openCount = 0;
};

extern CPopupCtrl* g_PopupCtrl;
