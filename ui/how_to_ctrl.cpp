// The how-to window shell: nothing opens it, so it stays closed and passes
// every touch on.
#include "ui/how_to_ctrl.h"

CHowToCtrl::CHowToCtrl() = default;

void CHowToCtrl::Create() {}
void CHowToCtrl::Destroy() { open = false; }
void CHowToCtrl::Process() {}
void CHowToCtrl::Draw() {}
int CHowToCtrl::TouchIn(int, int) { return 0; }
int CHowToCtrl::TouchMove(int, int) { return 0; }
int CHowToCtrl::TouchOut(int, int) { return 0; }
