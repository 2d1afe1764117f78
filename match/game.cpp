// The match process as a placeholder screen until matches exist.
#include "match/game.h"

#include "app/app_globals.h"
#include "app/main_frame.h"
#include "media/font.h"
#include "media/graphics.h"

CGame::CGame() = default;

void CGame::Draw() {
  if (g_Grp) g_Grp->FillRect(0, 0, APP_WIDTH, APP_HEIGHT, 16, 40, 32, 255);
  if (!g_Font) return;
  g_Font->SetSize(24);
  g_Font->DrawText("The match is not built yet.", APP_WC, APP_HC, 1, 220, 240, 220, 255);
}

void CGame::Process() {}
void CGame::Init() {}
void CGame::Free() {}

int CGame::BackKey() {
  SetProcess(kProcTitle);
  return 1;
}

void CGame::TouchIn(int x, int y, int id) {}
void CGame::TouchOut(int x, int y, int id) {}
void CGame::TouchMove(int x, int y, int id) {}
int CGame::SendMess(int code, int a, int b, int c) { return 0; }
