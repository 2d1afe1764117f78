// The title's stand-in dialogs: a dimmed board with one or two buttons, or a
// speech bubble at the foot of the screen whose text types itself out.
#include "title/title_dialogs.h"

#include <cstdio>
#include <cstring>

#include "app/process.h"
#include "util/frame_values.h"
#include "util/trace.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "media/sheets.h"
#include "ui/popup_ctrl.h"
#include "util/util.h"

namespace {
// The hit tests, the button sprites and the focus frame all use the same centres, so changing one
// means changing the others. On a yes/no board, yes spans APP_WC - 215 to APP_WC - 25 and no spans
// APP_WC + 25 to APP_WC + 215, so the two never overlap.
constexpr int kButtonW = 190, kButtonH = 84;
constexpr int kButtonDy = 120;  // buttons below the board centre
constexpr int kTypeStep = 5;    // frames per typed character

// Counts in the unit DrawLines uses for its limit, so `shown` can be compared with the result:
// "AB<R>C" gives 4. Other characters count by byte.
int TextLength(const char* s) {
  // "<R>" is one line break, not three characters.
  int n = 0;
  for (const char* p = s; *p;) {
    // strncmp stops at the terminator, so a lone "<" at the end of the text is not read past.
    if (std::strncmp(p, "<R>", 3) == 0) p += 3;
    else ++p;
    ++n;
  }
  return n;
}

// Draws up to `limit` characters, breaking lines at "<R>".
void DrawLines(const char* text, int limit, int x, int y, int r, int g, int b) {
  if (!g_Font) return;
  char line[kTitleDialogText];
  int len = 0, shown = 0, row = 0;
  // A line is drawn when a break, the end of the text or the limit is reached. With "AB<R>C" and
  // limit 3, "AB" is drawn, the break counts as the third character, and the next pass draws an
  // empty second row and stops.
  for (const char* p = text;; ) {
    const bool brk = std::strncmp(p, "<R>", 3) == 0;
    if (!*p || brk || shown >= limit) {
      line[len] = 0;
      g_Font->DrawText(line, x, y + row * 36, 1, r, g, b, 255);
      if (!brk || shown >= limit) break;
      p += 3, ++shown, ++row, len = 0;
      continue;
    }
    // Characters that do not fit the buffer still count towards `shown`, which keeps the limit in
    // step with TextLength.
    if (len < kTitleDialogText - 1) line[len++] = *p;
    ++p, ++shown;
  }
}
}  // namespace

CTitleDialogs::CTitleDialogs() { std::memset(stack, 0, sizeof stack); }

// The portrait matters to the shared popup layer alone; the local stack does not store it.
void CTitleDialogs::OpenSpeech(int id, const char* text, int portrait) {
  if (g_PopupCtrl) {
    g_PopupCtrl->CreateDialogBox(id, text ? text : "", portrait, 1);
    return;
  }
  if (count >= kTitleDialogs) return;
  _TITLEDIALOG& d = stack[count++];
  d.type = kDialogSpeech, d.id = id, d.value = 0, d.shown = 0;
  // snprintf cuts the text to the buffer and terminates it. A null text becomes "", since "%s"
  // must not be given null.
  std::snprintf(d.text, sizeof d.text, "%s", text ? text : "");
  Trace("popup", "\"id\": %d, \"open\": 1", id);
}

constexpr int kTitleBoardWidth = 600;

void CTitleDialogs::OpenBoard(int id, const char* text, bool yesNo, int value) {
  if (g_PopupCtrl) {
    // The title's boards are wide: at the default width a one-line question
    // ("    Are you sure this puzzle?") wrapped after its third word.
    g_PopupCtrl->Create(id, 0, text ? text : "", "", yesNo ? kPopupYesNo : kPopupOk, APP_WC, APP_HC,
                        kTitleBoardWidth, -1, 80, 60, 100, 30, value);
    return;
  }
  if (count >= kTitleDialogs) return;
  _TITLEDIALOG& d = stack[count++];
  d.type = yesNo ? kDialogYesNo : kDialogOk, d.id = id, d.value = value, d.shown = 0;
  std::snprintf(d.text, sizeof d.text, "%s", text ? text : "");
  // The pressed button and the key focus exist once for the whole stack, not per board. Without
  // this reset, a touch begun on the board below could be released as an answer to the new one.
  pressed = 0;
  keyFocus.Reset();
  Trace("popup", "\"id\": %d, \"open\": 1", id);
}

// With the shared layer present this reports its popups, whoever opened them.
bool CTitleDialogs::IsOpen() const { return g_PopupCtrl ? g_PopupCtrl->isPopCtrl() : count > 0; }

int CTitleDialogs::Count() const { return g_PopupCtrl ? g_PopupCtrl->GetPopupCount() : count; }

int CTitleDialogs::TopId() const {
  if (g_PopupCtrl) {
    // With no popup open the index asked for is -1, and a null result reads as "none".
    const _POPUPDATA* p = g_PopupCtrl->GetPopup(g_PopupCtrl->GetPopupCount() - 1);
    return p ? p->id : -1;
  }
  return count > 0 ? stack[count - 1].id : -1;
}

// Points into the dialog's own storage, so use the text before anything is closed.
const char* CTitleDialogs::TopText() const {
  if (g_PopupCtrl) {
    const _POPUPDATA* p = g_PopupCtrl->GetPopup(g_PopupCtrl->GetPopupCount() - 1);
    return p ? p->message : "";
  }
  return count > 0 ? stack[count - 1].text : "";
}

void CTitleDialogs::Close() {
  if (g_PopupCtrl) {
    g_PopupCtrl->Destroy();
    return;
  }
  if (count == 0) return;
  Trace("popup", "\"id\": %d, \"open\": 0", stack[count - 1].id);
  --count;
  pressed = 0;
  keyFocus.Reset();
}

void CTitleDialogs::CloseId(int id) {
  if (g_PopupCtrl) {
    g_PopupCtrl->Destroy(id);
    return;
  }
  // Going from the top down keeps the indices still to visit valid while the entries above a
  // removed one move down. With ids 3, 5, 3, closing 3 removes index 2, then index 0, and leaves
  // 5.
  for (int i = count - 1; i >= 0; --i) {
    if (stack[i].id != id) continue;
    for (int j = i; j + 1 < count; ++j) stack[j] = stack[j + 1];
    --count;
    Trace("popup", "\"id\": %d, \"open\": 0", id);
  }
  pressed = 0;
}

void CTitleDialogs::CloseAll() {
  while (IsOpen()) Close();
}

void CTitleDialogs::Process() {
  // Nothing is pushed here while the shared layer exists, so this same empty check also makes Draw
  // and the touch methods do nothing then.
  if (count == 0) return;
  _TITLEDIALOG& d = stack[count - 1];
  if (d.type == kDialogSpeech && g_ProcTimer % kTypeStep == 0 && d.shown < TextLength(d.text))
    ++d.shown;
}

bool CTitleDialogs::InYes(int x, int y, int type) {
  const int cx = type == kDialogOk ? APP_WC : APP_WC - 120, cy = APP_HC + kButtonDy;
  return x > cx - kButtonW / 2 && x < cx + kButtonW / 2 && y > cy - kButtonH / 2 &&
         y < cy + kButtonH / 2;
}

bool CTitleDialogs::InNo(int x, int y) {
  const int cx = APP_WC + 120, cy = APP_HC + kButtonDy;
  return x > cx - kButtonW / 2 && x < cx + kButtonW / 2 && y > cy - kButtonH / 2 &&
         y < cy + kButtonH / 2;
}

void CTitleDialogs::Answer(int id, int value) {
  if (g_Proc) g_Proc->SendMess(kMsgPopupAnswer, id, value, 0);
}

bool CTitleDialogs::KeyDown(const char* name) {
  if (g_PopupCtrl) return g_PopupCtrl->KeyDown(name);
  if (count == 0) return false;
  // A copy, because Close and the handler of the answer can change the stack while id, type and
  // value are still needed.
  const _TITLEDIALOG d = stack[count - 1];
  if (d.type == kDialogSpeech) {
    // A press is a tap on the box.
    if (FocusKeyOf(name) == kFocusKeyPress) TouchIn(APP_WC, APP_HC);
    return true;
  }
  int at = -1;
  // While a board is open, keys that are not a press are swallowed too, so nothing below reacts to
  // them. Item 0 is yes or OK, item 1 is no.
  if (keyFocus.Handle(name, d.type == kDialogYesNo ? 2 : 1, &at) != kFocusKeyPress) return true;
  keyFocus.Reset();
  if (g_Sound) g_Sound->Play(1, false);
  if (at == 0) {
    // Closing comes before answering: if the handler opens another dialog, a later Close would
    // remove that one instead.
    if (d.type == kDialogOk) Close();
    Answer(d.id, d.value);
  } else {
    Close();
  }
  return true;
}

int CTitleDialogs::TouchIn(int x, int y) {
  if (count == 0) return 0;
  _TITLEDIALOG& d = stack[count - 1];
  if (d.type == kDialogSpeech) {
    // The first touch shows the whole text, the next one dismisses the box.
    const int len = TextLength(d.text);
    if (d.shown < len) {
      d.shown = len;
      return 1;
    }
    const int id = d.id;
    Close();
    if (g_Sound) g_Sound->Play(1, false);
    if (id != 1) Answer(id, 0);
    return 1;
  }
  // A touch beside the buttons clears the press but still counts as taken.
  pressed = InYes(x, y, d.type) ? 1 : (d.type == kDialogYesNo && InNo(x, y)) ? 2 : 0;
  if (pressed && g_Sound) g_Sound->Play(1, false);
  return 1;
}

int CTitleDialogs::TouchOut(int x, int y) {
  if (count == 0) return 0;
  const _TITLEDIALOG d = stack[count - 1];
  // A button acts when the touch starts and ends on it. Pressing yes and sliding to no matches
  // neither branch and leaves the board open.
  const int was = pressed;
  pressed = 0;
  if (d.type == kDialogSpeech) return 1;
  if (was == 1 && InYes(x, y, d.type)) {
    // An OK board closes itself; a yes/no board is closed by its owner.
    if (d.type == kDialogOk) Close();
    Answer(d.id, d.value);
  } else if (was == 2 && InNo(x, y)) {
    // No sends no message, so the owner is not told of a refusal.
    Close();
  }
  return 1;
}

void CTitleDialogs::Draw() {
  if (count == 0 || !g_Grp) return;
  // Just the top dialog is drawn; those below reappear as it closes.
  const _TITLEDIALOG& d = stack[count - 1];
  if (d.type == kDialogSpeech) {
    const int by = APP_HEIGHT - 130;
    g_Grp->SpriteBlt(kSheetPop0, 8, APP_WC, by, 0);
    DrawLines(d.text, d.shown, APP_WC, by - 30, 60, 40, 80);
    if (d.shown >= TextLength(d.text) && g_Util && g_Util->GetDelay(2, 20, false) == 0 && g_Font)
      g_Font->DrawText("tap", APP_WC + 230, by + 60, 1, 120, 100, 140, 255);
    return;
  }
  g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 180);
  g_Grp->SpriteBlt(kSheetPop0, 0, APP_WC, APP_HC, 0);
  if (g_Font) g_Font->SetSize(30);
  // The limit of 1000 is above what the text buffer holds, so boards show their whole text at
  // once.
  DrawLines(d.text, 1000, APP_WC, APP_HC - 90, 60, 40, 80);
  if (g_Font) g_Font->SetSize(24);
  const float press = pressed ? 0.92f : 1.0f;
  if (d.type == kDialogOk) {
    g_Grp->SpriteBlt3(kSheetPop0, 6, APP_WC, APP_HC + kButtonDy, pressed == 1 ? press : 1,
                      pressed == 1 ? press : 1);
  } else {
    const float ys = pressed == 1 ? press : 1, ns = pressed == 2 ? press : 1;
    g_Grp->SpriteBlt3(kSheetPop0, 6, APP_WC - 120, APP_HC + kButtonDy, ys, ys);
    g_Grp->SpriteBlt3(kSheetPop0, 7, APP_WC + 120, APP_HC + kButtonDy, ns, ns);
  }
  const int at = keyFocus.Current(d.type == kDialogYesNo ? 2 : 1);
  if (at >= 0) {
    const int cx = d.type == kDialogOk ? APP_WC : at == 0 ? APP_WC - 120 : APP_WC + 120;
    DrawFocusFrame(cx - kButtonW / 2, APP_HC + kButtonDy - kButtonH / 2, kButtonW, kButtonH);
  }
}
