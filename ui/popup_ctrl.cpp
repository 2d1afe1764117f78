// The popup layer: a stack of up to ten modal popups over every screen, their
// buttons in one control set, text laid out in the font's text lists (popup i
// owns list i) and the answers sent to the current process.
#include "ui/popup_ctrl.h"

#include <cstdio>
#include <cstring>

#include "app/process.h"
#include "util/frame_values.h"
#include "util/trace.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media/sheets.h"
#include "media/sound.h"

CPopupCtrl* g_PopupCtrl = nullptr;

namespace {

constexpr int kPressSound = 1;  // the buttons' press click
constexpr int kBoardW = 672;
constexpr int kTextInset = 86;      // the text list is laid out at width - 86
constexpr int kTextMaxWidth = kBoardW - 2 * 60;  // widest text that stays inside the board
constexpr int kTextDx = -336 + 60;  // board text, from the screen centre
constexpr int kTextDy = -100;
constexpr int kTextAlign = 6;  // bottom left: later lines run downwards
constexpr int kDrawTextSize = 16;

// Button places relative to the popup's anchor. Yes and no share one anchor,
// so they are spread apart here: drawn on one point they would cover each
// other. All sit on the lower band of the board.
constexpr int kButtonDy = 124;
constexpr int kYesDx = -120, kNoDx = 120, kOkDx = 0;

constexpr int kSkinPreviewId = 7;
constexpr int kPuzzleIconSheet = 44, kPuzzlePlateSheet = 4, kPuzzlePlateFirst = 39;

constexpr int kBubbleFrame = 8;
constexpr int kSpeechTextWidth = 514;
constexpr int kSpeechTextSize = 32;
constexpr int kQuietSpeechId = 1;  // dismissing this speech box sends no message
constexpr int kTypewriterStep = 5;  // frames per revealed character
// The portrait stands below the bubble's tail instead of behind the bubble,
// where the bubble would cover it; the bubble is stretched a little so four
// lines of 32-point text fit its body.
constexpr int kPortraitDx = 200, kPortraitDy = -100;
constexpr float kBubbleScaleY = 1.25f;
constexpr int kBubbleDy = -271;
constexpr int kSpeechTextDx = -257, kSpeechTextDy = -326;

constexpr int kDimAlpha = 180;

// Copies at most 99 bytes, never ending inside a UTF-8 sequence or a "<R>".
void CopyText(char* dst, const char* src) {
  dst[0] = '\0';
  if (!src) return;
  size_t n = strnlen(src, kPopupTextBytes);
  if (n >= kPopupTextBytes) {
    n = kPopupTextBytes - 1;
    // A cut inside a multi-byte character would leave a broken glyph.
    while (n > 0 && (static_cast<unsigned char>(src[n]) & 0xC0) == 0x80) --n;
    // A cut "<R" or "<" would show as text.
    for (size_t k = 1; k <= 2 && k <= n; ++k)
      if (src[n - k] == '<' && std::strncmp(src + n - k, "<R>", 3) == 0) n -= k;
  }
  std::memcpy(dst, src, n);
  dst[n] = '\0';
}

// The font breaks lines at any character; a popup breaks them between words.
// The text is laid out, and while an automatic wrap splits a word, the last
// space before that word becomes a "<R>" and the text is laid out again. A
// word longer than a line keeps the character wrap.
void LayoutWords(int list, const char* text, int wrap, const int* font) {
  char buf[kTextMaxBytes + 1];
  std::snprintf(buf, sizeof buf, "%s", text);
  for (int pass = 0; pass < kPopupTextBytes; ++pass) {
    g_Font->CreateTextFiledList(list, buf, wrap, font[0], font[1], font[2], font[3], 255);
    // Source offset of each character, read as the font reads the text.
    int offset[kTextListChars];
    bool afterBreak[kTextListChars];
    int n = 0;
    const size_t len = std::strlen(buf);
    bool pendingBreak = false;
    for (size_t i = 0; i < len && n < kTextListChars;) {
      if (buf[i] == '<' && i + 2 < len && buf[i + 1] == 'R' && buf[i + 2] == '>') {
        pendingBreak = true;
        i += 3;
        continue;
      }
      const unsigned char c = static_cast<unsigned char>(buf[i]);
      const bool wide = c >= 0xE0 && c <= 0xEF && i + 2 < len &&
                        (static_cast<unsigned char>(buf[i + 1]) & 0xC0) == 0x80 &&
                        (static_cast<unsigned char>(buf[i + 2]) & 0xC0) == 0x80;
      offset[n] = static_cast<int>(i);
      afterBreak[n++] = pendingBreak;
      pendingBreak = false;
      i += wide ? 3 : 1;
    }
    if (n > g_Font->GetTextFiledListCount(list)) n = g_Font->GetTextFiledListCount(list);
    int breakAt = -1;
    for (int k = 1; k < n && breakAt < 0; ++k) {
      int x0, y0, x1, y1;
      g_Font->GetTextFiledListChar(list, k - 1, &x0, &y0);
      g_Font->GetTextFiledListChar(list, k, &x1, &y1);
      if (y1 == y0 || afterBreak[k]) continue;
      if (buf[offset[k - 1]] == ' ' || buf[offset[k]] == ' ') continue;
      for (int j = k - 1; j >= 0; --j) {
        int xj, yj;
        g_Font->GetTextFiledListChar(list, j, &xj, &yj);
        if (yj != y0) break;
        if (buf[offset[j]] == ' ') {
          breakAt = offset[j];
          break;
        }
      }
    }
    if (breakAt < 0 || len + 2 > kTextMaxBytes) return;
    std::memmove(buf + breakAt + 3, buf + breakAt + 1, len - breakAt);
    std::memcpy(buf + breakAt, "<R>", 3);
  }
}

void TracePopup(int id, int open) { Trace("popup", "\"id\": %d, \"open\": %d", id, open); }

bool IsBoard(int type) { return type == kPopupYesNo || type == kPopupOk; }

}  // namespace

CPopupCtrl::CPopupCtrl() = default;

const _POPUPDATA* CPopupCtrl::GetPopup(int index) const {
  return index >= 0 && index < openCount ? &popups[index] : nullptr;
}

int CPopupCtrl::Create(int id, int data, const char* message, const char* secondText, int type,
                       int x, int y, int width, int height, int fontA, int fontB, int fontC,
                       int fontD, int value) {
  (void)data;
  if (!IsBoard(type)) return 0;
  _POPUPDATA p = {};
  p.type = type;
  p.id = id;
  p.value = value;
  CopyText(p.message, message);
  CopyText(p.secondText, secondText);
  p.x = x;
  p.y = y;
  p.width = width == -1 ? kPopupDefaultWidth : width;
  p.height = height == -1 ? kPopupDefaultHeight : height;
  p.font[0] = fontA, p.font[1] = fontB, p.font[2] = fontC, p.font[3] = fontD;
  return Push(p);
}

int CPopupCtrl::CreateDialogBox(int id, const char* message, int portraitFrame, int side) {
  _POPUPDATA p = {};
  p.type = kPopupSpeech;
  p.id = id;
  p.value = 0;  // the type-writer starts with nothing shown
  CopyText(p.message, message);
  p.x = APP_WC;
  p.y = APP_HC;
  p.width = kSpeechTextWidth + kTextInset;
  p.height = kPopupDefaultHeight;
  p.font[3] = kSpeechTextSize;
  p.portrait = portraitFrame;
  p.side = side;
  return Push(p);
}

int CPopupCtrl::Push(const _POPUPDATA& p) {
  if (openCount >= kPopupMax) return 0;
  const int index = openCount++;
  popups[index] = p;
  Layout(index);
  keyFocus.Reset();
  TracePopup(p.id, 1);
  return 1;
}

void CPopupCtrl::Layout(int index) {
  _POPUPDATA& p = popups[index];
  if (g_Font) {
    int wrap = p.width - kTextInset;
    if (p.type == kPopupSpeech) wrap = kSpeechTextWidth;
    // Out-of-range widths would spill the text off the board or wrap every
    // character; keep the text inside the board.
    if (wrap > kTextMaxWidth) wrap = kTextMaxWidth;
    if (wrap < 1) wrap = 1;
    LayoutWords(index, p.message, wrap, p.font);
  }
  DestroyButtons(index);
  const int yes = kPopupYesCtrl + index, no = kPopupNoCtrl + index;
  if (p.type == kPopupOk) {
    ctrl.Create(kUIKindButton, yes, p.x + kOkDx, p.y + kButtonDy, 0, 0);
    ctrl.SetImage(yes, boardSheet, okFrame);
  } else if (p.type == kPopupYesNo) {
    ctrl.Create(kUIKindButton, yes, p.x + kYesDx, p.y + kButtonDy, 0, 0);
    ctrl.SetImage(yes, boardSheet, yesFrame);
    ctrl.Create(kUIKindButton, no, p.x + kNoDx, p.y + kButtonDy, 0, 0);
    ctrl.SetImage(no, boardSheet, noFrame);
  }
}

void CPopupCtrl::DestroyButtons(int index) {
  ctrl.Destroy(kPopupYesCtrl + index);
  ctrl.Destroy(kPopupNoCtrl + index);
}

void CPopupCtrl::CloseAt(int index) {
  if (index < 0 || index >= openCount) return;
  const int id = popups[index].id;
  DestroyButtons(index);
  popups[index].type = kPopupNone;
  // Popups above a closed one move down a place; their buttons and text
  // lists follow, since both are named by the place in the stack.
  for (int i = index; i + 1 < openCount; ++i) {
    popups[i] = popups[i + 1];
    Layout(i);
  }
  --openCount;
  if (index < openCount) DestroyButtons(openCount);
  keyFocus.Reset();
  TracePopup(id, 0);
}

void CPopupCtrl::Destroy() { CloseAt(openCount - 1); }

void CPopupCtrl::Destroy(int id) {
  for (int i = openCount - 1; i >= 0; --i)
    if (popups[i].id == id) CloseAt(i);
}

void CPopupCtrl::Excute(int button) {
  ++excuteCalls;
  if (button < 0 || button >= 2 * kPopupNoButton) return;
  // The button names its popup; answering "the top" instead would answer a
  // popup that opened while the button was still springing back.
  const int index = button % kPopupNoButton;
  if (index >= openCount) return;
  if (button >= kPopupNoButton) {
    CloseAt(index);
    return;
  }
  const int id = popups[index].id, value = popups[index].value;
  // A self-closing popup goes before the answer, so that the owner may open
  // its next popup from the answer without it being closed in its place.
  if (id < 0) CloseAt(index);
  if (g_Proc) g_Proc->SendMess(kPopupAnswerMess, id, value, 0);
}

void CPopupCtrl::Process() {
  if (openCount == 0) return;
  // Buttons are named by place: yes/OK 0..9, no 10..19.
  bool released[2 * kPopupNoButton] = {};
  for (int b = 0; b < 2 * kPopupNoButton; ++b)
    released[b] = ctrl.GetState(kPopupYesCtrl + b) == kUIStateReleasedIn;
  const int calls = excuteCalls;
  ctrl.Process();
  // The owner is meant to relay the click to Excute from its SendMess. A
  // process that does not (the logo, or one switched in after the popup
  // opened) would leave a modal popup nobody can answer, so a click nobody
  // relayed is answered here.
  if (excuteCalls == calls) {
    for (int b = 0; b < 2 * kPopupNoButton; ++b)
      if (released[b] && ctrl.GetState(kPopupYesCtrl + b) != kUIStateReleasedIn) {
        Excute(b);
        break;
      }
  }
  const int t = openCount - 1;
  if (t >= 0 && popups[t].type == kPopupSpeech && g_ProcTimer % kTypewriterStep == 0 &&
      popups[t].value < kPopupTypewriterEnd)
    ++popups[t].value;
}

bool CPopupCtrl::isPopCtrl() const { return openCount > 0; }

int CPopupCtrl::GetCurPopupValue() const { return openCount > 0 ? popups[openCount - 1].value : 0; }

void CPopupCtrl::SpeechOn(int top) {
  _POPUPDATA& p = popups[top];
  const int length = g_Font ? g_Font->GetTextFiledListCount(top) : 0;
  if (p.value < length) {
    p.value = kPopupTypewriterEnd;
    return;
  }
  const int id = p.id;
  CloseAt(top);
  if (id != kQuietSpeechId && g_Proc) g_Proc->SendMess(kPopupAnswerMess, id, 0, 0);
}

bool CPopupCtrl::KeyDown(const char* name) {
  if (openCount == 0) return false;
  const int top = openCount - 1;
  if (popups[top].type == kPopupSpeech) {
    if (FocusKeyOf(name) == kFocusKeyPress) SpeechOn(top);
    return true;
  }
  const int ids[2] = {kPopupYesCtrl + top, kPopupNoCtrl + top};
  int at = -1;
  if (keyFocus.Handle(name, popups[top].type == kPopupYesNo ? 2 : 1, &at) == kFocusKeyPress) {
    if (g_Sound) g_Sound->Play(kPressSound, false);
    Excute(ids[at] - kPopupYesCtrl);
  }
  return true;
}

int CPopupCtrl::touchIn(int x, int y) {
  if (openCount == 0) return 0;
  const int top = openCount - 1;
  _POPUPDATA& p = popups[top];
  // The layer is modal: a touch anywhere while a popup is open stays here,
  // so the screen below cannot be worked through the dim.
  touchTaken = true;
  if (p.type == kPopupSpeech) {
    SpeechOn(top);
    return 1;
  }
  if (!ctrl.TouchIn(kPopupYesCtrl + top, x, y)) ctrl.TouchIn(kPopupNoCtrl + top, x, y);
  return 1;
}

int CPopupCtrl::touchMove(int x, int y) {
  // A finger that went down before the popup opened still belongs to the
  // process below.
  if (!touchTaken) return 0;
  if (openCount > 0) {
    const int top = openCount - 1;
    ctrl.TouchMove(kPopupYesCtrl + top, x, y);
    ctrl.TouchMove(kPopupNoCtrl + top, x, y);
  }
  return 1;
}

int CPopupCtrl::touchOut(int x, int y) {
  if (!touchTaken) return 0;
  touchTaken = false;
  if (openCount > 0) {
    const int top = openCount - 1;
    ctrl.TouchOut(kPopupYesCtrl + top, x, y);
    ctrl.TouchOut(kPopupNoCtrl + top, x, y);
  }
  return 1;
}

void CPopupCtrl::Landscape() {
  for (int i = 0; i < openCount; ++i) {
    popups[i].x = APP_WC;
    popups[i].y = APP_HC;
    const int yes = kPopupYesCtrl + i, no = kPopupNoCtrl + i;
    if (popups[i].type == kPopupOk) {
      ctrl.SetPos(yes, APP_WC + kOkDx, APP_HC + kButtonDy);
    } else if (popups[i].type == kPopupYesNo) {
      ctrl.SetPos(yes, APP_WC + kYesDx, APP_HC + kButtonDy);
      ctrl.SetPos(no, APP_WC + kNoDx, APP_HC + kButtonDy);
    }
  }
}

void CPopupCtrl::SetBoardImage(int sheet, int frame) {
  boardSheet = sheet;
  boardFrame = frame;
}

void CPopupCtrl::SetButtonImage(int yes, int no, int ok) {
  yesFrame = yes;
  noFrame = no;
  okFrame = ok;
}

void CPopupCtrl::Draw() {
  if (openCount == 0 || boardSheet < 0 || !g_Grp) return;
  if (!brightBehind) g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, kDimAlpha);
  for (int i = 0; i < openCount; ++i) {
    if (IsBoard(popups[i].type)) DrawBoard(i);
    else if (popups[i].type == kPopupSpeech && i == openCount - 1) DrawSpeech(i);
  }
}

void CPopupCtrl::DrawBoard(int index) {
  const _POPUPDATA& p = popups[index];
  g_Grp->SpriteBlt(boardSheet, boardFrame, APP_WC, APP_HC, 0);
  if (g_Font) {
    g_Font->DrawTextFiledList(index, APP_WC + kTextDx, APP_HC + kTextDy, kTextAlign);
    g_Font->SetSize(kDrawTextSize);
  }
  if (p.id == kSkinPreviewId) {
    // The plate leaves a gap at its centre for the puzzle icon drawn over it.
    g_Grp->SpriteBlt(kPuzzlePlateSheet, p.value + kPuzzlePlateFirst, APP_WC + 10, APP_HC - 15, 0);
    g_Grp->SpriteBlt(kPuzzleIconSheet, p.value, APP_WC + 10, APP_HC - 15, 0);
  }
  ctrl.Draw(kPopupYesCtrl + index, 1.0f);
  ctrl.Draw(kPopupNoCtrl + index, 1.0f);
  if (index == openCount - 1) {
    const int ids[2] = {kPopupYesCtrl + index, kPopupNoCtrl + index};
    const int at = keyFocus.Current(p.type == kPopupYesNo ? 2 : 1);
    if (at >= 0) DrawControlFocus(ctrl, ids[at]);
  }
}

void CPopupCtrl::DrawSpeech(int index) {
  const _POPUPDATA& p = popups[index];
  // Side 1 speaks from the right: the bubble is mirrored so its tail points
  // at the portrait.
  const bool right = p.side == 1;
  const int px = APP_WC + (right ? kPortraitDx : -kPortraitDx);
  g_Grp->SpriteBlt(kSheetAttack, p.portrait, px, APP_HEIGHT + kPortraitDy, right ? 0 : 1);
  g_Grp->SpriteBlt3(boardSheet, kBubbleFrame, APP_WC, APP_HEIGHT + kBubbleDy, 1.0f, kBubbleScaleY,
                    255, 0, 0, right ? 1 : 0);
  if (g_Font)
    g_Font->DrawTextFiledListSize(index, APP_WC + kSpeechTextDx, APP_HEIGHT + kSpeechTextDy,
                                  p.value, kTextAlign);
}
