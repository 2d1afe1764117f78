// The popup layer's frame hooks; no dialog exists yet, so it stays closed.
#include "ui/popup_ctrl.h"

CPopupCtrl* g_PopupCtrl = nullptr;

CPopupCtrl::CPopupCtrl() = default;

void CPopupCtrl::Process() {}

void CPopupCtrl::Draw() {}

bool CPopupCtrl::isPopCtrl() const { return openCount > 0; }

int CPopupCtrl::touchIn(int x, int y) { return 0; }

int CPopupCtrl::touchMove(int x, int y) { return 0; }

int CPopupCtrl::touchOut(int x, int y) { return 0; }

void CPopupCtrl::Landscape() {}
