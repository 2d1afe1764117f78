// CUICtrl: a screen's fixed set of on-screen controls (buttons, animated
// message-box panels, flick-scroll "sling" areas) plus one fly-in motion record
// and ten inertial scroll records. A screen creates controls under its own ids,
// forwards touches, runs Process and Draw once a frame, and receives events as
// message 0 (kind = control id, a = event) through g_Proc->SendMess, or through
// the options window's SendMess while that window is open.
#pragma once
#include <cstdint>

#include "util/util.h"

constexpr int kUICtrlSlots = 200;
constexpr int kUISlingRecords = 10;
constexpr int kUIImageFrames = 8;
constexpr int kUIMovePoints = 67;
constexpr int kUIMovePathMax = 2048;  // points of one generated path segment

// Control kinds.
constexpr int kUIKindFree = -1;
constexpr int kUIKindButton = 1;
constexpr int kUIKindMessageBox = 2;
constexpr int kUIKindSling = 3;

// Button firing modes (attr).
constexpr int kUIAttrFireOnPress = 1;
constexpr int kUIAttrFireOnRelease = 2;

// Button states; a message box uses 0 opening, 1 open, 2 closing.
constexpr int kUIStateIdle = 0;
constexpr int kUIStatePressed = 1;
constexpr int kUIStateReleasedIn = 2;
constexpr int kUIStateCancelled = 3;
constexpr int kUIBoxOpening = 0;
constexpr int kUIBoxOpen = 1;
constexpr int kUIBoxClosing = 2;

// Events, sent as the a argument of message 0.
constexpr int kUIEventOpened = 1;
constexpr int kUIEventClicked = 2;

constexpr int kUILockedSheet = 1234;     // second-image sheet that marks a locked icon
constexpr int kUINumberKeepOff = -712;   // SetNumber frame value that leaves number mode off
constexpr int kUISlingNoTarget = 99999;  // no animated scroll target
constexpr int kUIBoxStartSize = 120;
constexpr int kUIBoxTile = 59;

// Scroll axes.
constexpr int kUIAxisX = 0;
constexpr int kUIAxisY = 1;

struct _UICTRLSLOT {
  int kind;  // kUIKind*
  int id;
  int attr;
  int shown, enabled;
  float x, y, w, h;
  float scale;  // press scale, 1 at rest
  float size;   // drawn and hit at this size (1 = the sprite's own)
  int state;
  int pressFrames;  // Process frames since the press (fire-on-press fires on the first)
  int boxW, boxH;
  int sheet, frames[kUIImageFrames], frameCount;
  int sling;  // scroll record index, -1 none
  int sheet2, frames2[kUIImageFrames], frameCount2;
  int sheet3;
  int32_t frames3[kUIImageFrames];  // in number mode frames3[0] is the value drawn
  int frameCount3;
  int mergeX, mergeY;
  int numberX, numberY, numberMode, numberParam;
  int clickArea[4];  // x, y, w, h; all -1 = none
  int multi;
  int touchOwner;
};

struct _SLINGDATA {
  int owner;  // control id, -1 = free
  float minPos[2], maxPos[2];  // scroll extents; the position runs from -max to -min
  float startPos[2];
  int startPt[2];
  float pos[2];
  int prevPt[2], lastPt[2];
  int flingDir;  // -1 none, 2 up, 3 down, 4 left, 5 right
  float flingSpeed;
  int lastMoveFrame;
  int dragging;
  int dragTouch;  // touch id of the drag in the multi-touch forms, -1 otherwise
  float edge[2];
  float accel, reduce, maxSpeed;
  int axis;
  float target;
  int targetFlag;
};

struct _MOVEPOINTDATA {
  int id;  // -1 = none
  int finished;
  int count, index;
  float curX, curY;
  int targetX[kUIMovePoints], targetY[kUIMovePoints], step[kUIMovePoints];
  Point2D path[kUIMovePathMax];
  int play, length, ready;
};

class CUICtrl {
 public:
  CUICtrl();
  void Initialze();

  // Creation and removal. Create returns 1 when a control was created or
  // moved, 0 when the set (or, for a sling, the scroll table) is full.
  int Create(int kind, int id, float x, float y, float w, float h);
  void Destroy(int id);
  int GetSlotIndex(int id) const;

  // Images and options by id; an id that names no control is ignored.
  void SetImage(int id, int sheet, int frame);
  void SetImage(int id, int sheet, const int* frames, int count);
  void SetSecondImage(int id, int sheet, int frame);
  void SetSecondImage(int id, int sheet, const int* frames, int count);
  void SetThirdImage(int id, int sheet, int frame);
  void SetThirdImage(int id, int sheet, const int* frames, int count);
  void GetImage(int id, int* sheet, int* frame) const;        // -1, -1 when not found
  void GetSecondImage(int id, int* sheet, int* frame) const;  // -1, -1 when not found
  void SetAttr(int id, int attr);
  void SetMulty(int id, int multi);
  // A button drawn and hit at `size` times its sprite (the two-player halves
  // fit a board's buttons into a band); 1 by default.
  void SetSize(int id, float size);
  void SetMergy(int id, int x, int y);
  // Number mode: draws `value` with number definition `number` at the
  // control plus (ox, oy), aligned by `param` (0 left, 1 centre, 2 right).
  void SetNumber(int id, int number, int value, int ox, int oy, int param);
  void SetClickArea(int id, int x, int y, int w, int h);
  void SetPos(int id, float x, float y);
  void SetMove(int id, float x, float y);
  Point2D GetPos(int id) const;  // (-100, -100) when not found
  void SetShow(int id, bool show);
  bool GetShow(int id) const;
  void SetEnable(int id, bool enable);
  bool GetEnable(int id) const;
  void SetState(int id, int state);
  int GetState(int id) const;  // -1 when not found
  float GetSize(int id) const;  // press scale; 1 when not found
  bool isAreaIn(int id, int x, int y) const;

  // The motion record (one path at a time).
  void CreateMovePoint(int id, int x, int y, const int* targetsX, const int* targetsY,
                       const int* steps, int count);
  void ReMovePoint(int id, int x, int y, const int* targetsX, const int* targetsY,
                   const int* steps, int count);
  Point2D GetMovePoint(int id) const;  // (-1000, -1000) when the record is not for id
  int GetMoveState(int id) const;      // finished flag, -1 when the record is not for id
  void DestroyMovePoint(int id);

  // Scroll records of sling controls.
  void SetSlingDir(int id, int axis);
  void SetSlingMax(int id, int axis, float value);
  void SetSlingMin(int id, int axis, float value);
  void SetSlingPos(int id, int axis, float value);
  float GetSlingPos(int id, int axis) const;  // -1000 when not found
  void SetSlingEdgeSet(int id, int axis, float value);
  void SetSlingAccelSpeed(int id, float value);
  void SetSlingReduceSpeed(int id, float value);
  void SetSlingMaxSpeed(int id, float value);
  void SetSlingNextPos(int id, float target, int flag);

  // Frame work.
  void Process();
  void Draw();
  void Draw(int id, float scale);
  void MessageBox_Draw(int id);
  void ExeEvent(int id, int event);

  // Touches in screen units; each returns 1 when a control took the touch.
  // Plain forms: every shown, enabled control with multi below 1.
  int TouchIn(int x, int y);
  int TouchMove(int x, int y);
  int TouchOut(int x, int y);
  // One control with multi below 1.
  int TouchIn(int id, int x, int y);
  int TouchMove(int id, int x, int y);
  int TouchOut(int id, int x, int y);
  // One control with multi 0 or more, tracked by touch id.
  int TouchIn(int id, int x, int y, int touch);
  int TouchMove(int id, int x, int y, int touch);
  int TouchOut(int id, int x, int y, int touch);

 private:
  enum Form { kFormAll, kFormId, kFormTouch };
  enum Phase { kPhaseIn, kPhaseMove, kPhaseOut };

  _UICTRLSLOT* Find(int id);
  const _UICTRLSLOT* Find(int id) const;
  _SLINGDATA* SlingOf(int id);
  const _SLINGDATA* SlingOf(int id) const;
  void FreeSlot(_UICTRLSLOT& s);
  void CancelPress(_UICTRLSLOT& s);

  bool Takes(const _UICTRLSLOT& s, Form form) const;
  bool HitButton(const _UICTRLSLOT& s, int x, int y, float margin) const;
  int TouchSlot(int slot, Phase phase, int x, int y, Form form, int touch);
  int TouchById(int id, Phase phase, int x, int y, Form form, int touch);
  int ButtonTouch(_UICTRLSLOT& s, Phase phase, int x, int y, Form form, int touch);
  int SlingTouch(_UICTRLSLOT& s, Phase phase, int x, int y, Form form, int touch);

  void Button_Proc(int slot);
  void MessageBox_Proc(int slot);
  void Sling_Proc(int slot);
  void MovePointProcess();
  void StartMove(int id, int x, int y, const int* targetsX, const int* targetsY,
                 const int* steps, int count);

  void DrawSlot(const _UICTRLSLOT& s, float extra);

  _UICTRLSLOT slots[kUICtrlSlots];
  _SLINGDATA slings[kUISlingRecords];
  _MOVEPOINTDATA move;
  int frameCount = 0;  // Process calls, the clock of the fling window
};
