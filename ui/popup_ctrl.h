// CPopupCtrl: the modal popup layer drawn over the current process. It
// stacks message boards (yes/no, OK) and story speech boxes; only the top one
// takes input, and answers reach the current process as message 1 (popup id,
// value, 0). The frame runs Process and Draw after the process every frame
// and offers it every touch first.
#pragma once

#include "ui/key_focus.h"
#include "ui/ui_ctrl.h"

constexpr int kPopupMax = 10;
constexpr int kPopupTextBytes = 100;  // 99 bytes of text and the terminator

// Popup types.
constexpr int kPopupNone = 0;  // a closed speech box
constexpr int kPopupYesNo = 1;
constexpr int kPopupOk = 2;
constexpr int kPopupSpeech = 3;

// Control ids of the popup buttons: yes/OK of popup i is 9000 + i, no 9010 + i.
constexpr int kPopupYesCtrl = 9000;
constexpr int kPopupNoCtrl = 9010;
constexpr int kPopupNoButton = 10;  // Excute indices from here on are no buttons

constexpr int kPopupDefaultWidth = 461;
constexpr int kPopupDefaultHeight = 240;
constexpr int kPopupTypewriterEnd = 400;  // type-writer count that shows any text whole

// Message the popup layer sends to the current process with an answer.
constexpr int kPopupAnswerMess = 1;

struct _POPUPDATA {
  int type;   // kPopup*
  int id;     // the owner's id; negative ids close themselves on OK / yes
  int value;  // returned with the answer; a speech box's type-writer count
  char message[kPopupTextBytes];
  char secondText[kPopupTextBytes];
  int x, y;           // anchor of the buttons
  int width, height;  // text width (laid out at width - 86) and height
  int font[4];        // colour (r, g, b) and size of the text list
  int side;           // speech box: 1 portrait on the right, else mirrored on the left
  int portrait;       // speech box: portrait frame on sheet 51
};

constexpr int kPopupOkFrame = 10;  // the board sheet's OK button (a notice is not a question)

class CPopupCtrl {
 public:
  CPopupCtrl();

  // The story map talks to the player through its speech boxes and stays
  // bright under them; the title sets this while its story map shows.
  bool brightBehind = false;

  // Pushes a board popup (type 1 yes/no, 2 OK). Width / height -1 take the
  // defaults. `data` is unused. Returns 1, or 0 when ten popups are open or
  // the type is not a board type.
  int Create(int id, int data, const char* message, const char* secondText, int type, int x, int y,
             int width, int height, int fontA, int fontB, int fontC, int fontD, int value);
  // Pushes a speech box with a portrait (sheet 51 frame) on `side`.
  int CreateDialogBox(int id, const char* message, int portraitFrame, int side);

  void Process();
  void Draw();
  // True while a popup is open.
  bool isPopCtrl() const;
  // Each returns 1 when the popup layer takes the touch, 0 to pass it on.
  int touchIn(int x, int y);
  int touchMove(int x, int y);
  int touchOut(int x, int y);

  // Keys go to the top popup: a speech box goes on as a tap would, a
  // board's buttons take the focus (yes or OK first). True while a popup is
  // open: the layer is modal for keys as for touches.
  bool KeyDown(const char* name);

  int GetCurPopupValue() const;  // the top popup's value, 0 when none
  // The owner's answer hook for a click on control 9000 + button.
  void Excute(int button);
  void Destroy();        // closes the top popup
  void Destroy(int id);  // closes every open popup with this id
  // Relayout after an orientation switch: every popup re-anchors on the
  // screen centre.
  void Landscape();

  void SetBoardImage(int sheet, int frame);
  void SetButtonImage(int yesFrame, int noFrame, int okFrame);

  int GetPopupCount() const { return openCount; }
  const _POPUPDATA* GetPopup(int index) const;  // null when index names no open popup
  const CUICtrl& Controls() const { return ctrl; }

 private:
  int Push(const _POPUPDATA& p);
  void CloseAt(int index);
  void Layout(int index);  // text list and buttons of popup `index`
  void DestroyButtons(int index);
  void DrawBoard(int index);
  void DrawSpeech(int index);
  void SpeechOn(int top);  // a tap or key on the top speech box

  _POPUPDATA popups[kPopupMax] = {};
  int openCount = 0;
  CUICtrl ctrl;
  int boardSheet = 50, boardFrame = 0;
  int yesFrame = 6, noFrame = 7, okFrame = kPopupOkFrame;
  CKeyFocus keyFocus;  // over the top board's buttons
  int excuteCalls = 0;      // counts Excute, to see whether an owner relayed a click
  bool touchTaken = false;  // the finger now down went to the popup layer
};

extern CPopupCtrl* g_PopupCtrl;
