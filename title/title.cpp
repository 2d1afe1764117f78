// The title process as a placeholder screen until the menus exist.
#include "title/title.h"

#include "app/app_globals.h"
#include "media/font.h"
#include "media/graphics.h"

CTitle::CTitle() = default;

void CTitle::Draw() {
  if (g_Grp) g_Grp->FillRect(0, 0, APP_WIDTH, APP_HEIGHT, 24, 28, 48, 255);
  if (!g_Font) return;
  g_Font->SetSize(48);
  g_Font->DrawText("Sixfold", APP_WC, APP_HC - 60, 1, 255, 255, 255, 255);
  g_Font->SetSize(24);
  g_Font->DrawText("The menus are not built yet.", APP_WC, APP_HC + 20, 1, 200, 200, 220, 255);
}

void CTitle::Process() {}
void CTitle::Init() {}
void CTitle::Free() {}
int CTitle::BackKey() { return 1; }
void CTitle::TouchIn(int x, int y, int id) {}
void CTitle::TouchOut(int x, int y, int id) {}
void CTitle::TouchMove(int x, int y, int id) {}
int CTitle::SendMess(int code, int a, int b, int c) { return 0; }
