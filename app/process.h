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

// Process states.
constexpr int kProcLogo = 0;
constexpr int kProcTitle = 2;
constexpr int kProcGame = 4;
