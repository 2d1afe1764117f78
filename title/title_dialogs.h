// CTitleDialogs: how the title opens speech boxes and message boards. They go
// to the shared popup layer (g_PopupCtrl) when it exists; without one (unit
// tests, hosts without it) the title keeps its own small stack with the same
// rules. Answers reach the title as message 1 (dialog id, value): a board's
// yes/OK always answers, a speech box answers when its id is not 1.
#pragma once
#include "ui/key_focus.h"

constexpr int kTitleDialogs = 10;
constexpr int kTitleDialogText = 100;

enum {
  kDialogNone = 0,
  kDialogYesNo = 1,
  kDialogOk = 2,
  kDialogSpeech = 3,
};

struct _TITLEDIALOG {
  int type;
  int id;
  int value;
  int shown;  // type-writer characters shown (speech boxes)
  char text[kTitleDialogText];
};

class CTitleDialogs {
 public:
  CTitleDialogs();
  // Each pushes on top; an eleventh dialog is ignored. Texts are cut to 99
  // bytes. `portrait` is the speaker's portrait frame (sheet 51).
  void OpenSpeech(int id, const char* text, int portrait = 5);
  void OpenBoard(int id, const char* text, bool yesNo, int value = 0);
  bool IsOpen() const;
  int Count() const;
  int TopId() const;           // -1 when none is open
  const char* TopText() const;  // "" when none is open
  void Close();           // the top one
  void CloseId(int id);   // every open one with this id
  void CloseAll();
  void Process();
  void Draw();
  // Each returns 1 when the dialogs took the touch (always while one is open).
  int TouchIn(int x, int y);
  int TouchOut(int x, int y);

  // Keys on the top dialog, as the popup layer takes them; true while one
  // is open. The stand-in draws its own focus frame.
  bool KeyDown(const char* name);

  // Button rectangles of the top board, for touches and tests.
  static bool InYes(int x, int y, int type);
  static bool InNo(int x, int y);

 private:
  void Answer(int id, int value);
  _TITLEDIALOG stack[kTitleDialogs];
  int count = 0;
  int pressed = 0;  // 1 yes/OK, 2 no, 0 none
  CKeyFocus keyFocus;  // over the top board's yes/OK and no
};
