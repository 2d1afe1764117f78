// IProcess: the top-level process interface (logo 0, title 2, match 4). The
// frame owns the current process in g_Proc, runs Process/Draw once a frame and
// hands it touches in logical pixels (origin top left, y down).
#pragma once

class IProcess {
 public:
  virtual void Draw() = 0;
  virtual void Process() = 0;
  virtual void Init() = 0;
  virtual void Free() = 0;
  virtual int BackKey() = 0;
  virtual void TouchIn(int x, int y, int id) = 0;
  virtual void TouchOut(int x, int y, int id) = 0;
  virtual void TouchMove(int x, int y, int id) = 0;
  virtual int SendMess(int code, int a, int b, int c) = 0;
  // Last, so the slots above keep their order: the frame deletes the
  // outgoing process through this interface, which needs a virtual destructor.
  virtual ~IProcess() = default;
};

// Messages any process may be sent (IProcess::SendMess(code, a, b, c)); a
// process answers 0 to a code it has no use for.
enum ProcessMessage {
  kMsgControl = 0,         // a = control id, b = UI event (kUIEvent*): a control was used
  kMsgPopupAnswer = 1,     // a = the popup's answer, b = its value
  kMsgBackground = 2,      // the application went to the background (a match pauses)
  kMsgVideoEnd = 7,        // the reward video the game asked for has ended
  kMsgLayoutChanged = 16,  // the options changed the control layout
  kMsgOrientation = 18,    // the screen turned: lay everything out again
  kMsgHostReturn = 500,    // a = 7: the application is back in the foreground
};

// Process states.
constexpr int kProcLogo = 0;
constexpr int kProcTitle = 2;
constexpr int kProcGame = 4;

// The process switch, as title/, match/ and ui/ see it. The frame owns the
// current process and carries out a requested switch at the end of a frame.
extern IProcess* g_Proc;
extern int g_ProcState;
extern int NextState;
extern int g_OldProcState;
// The game asks to quit (the exit dialog) or the host is finishing; hosts
// read it through AppExitRequested (app/application.h).
extern bool g_ExitSet;

// Requests a process switch at the end of the current frame; the last
// request of a frame wins.
void SetProcess(int state);

// Which object a process switch creates for a state; null keeps the current
// object. Tests and the command line's match start install one here; null
// restores the default.
using ProcessFactory = IProcess* (*)(int state);
void SetProcessFactory(ProcessFactory factory);
// The object the installed factory (or the default) makes for `state`.
IProcess* CreateProcessFor(int state);
// The default object for `state`, whatever factory is installed.
IProcess* CreateDefaultProcess(int state);
