// The host's callbacks on their way to the frame's thread. Host threads
// (the JNI exports, a video player, a sign-in) only post an event here; the
// frame drains the queue at the start of its next frame and runs each
// event's effect there, so no callback touches game state while a frame
// runs or a process is being switched.
#pragma once
#include <mutex>
#include <vector>

enum HostEventKind {
  kHostTouchBegan,   // a: id; x, y in surface pixels, origin top left
  kHostTouchMoved,
  kHostTouchEnded,
  kHostBackKey,
  kHostFinish,        // nativeNotifyFinish
  kHostSetPause,      // setpause
  kHostStartAD,
  kHostEndAD,
  kHostConnectError,
  kHostDialogMess,    // a: the value (nothing happens)
  kHostSetLoadBanner, // a: flag
  kHostUploadAchieve, // a: achievement index
  kHostOrientation,   // a, b: the new surface width and height
  kHostBackground,
  kHostForeground,
};

struct HostEvent {
  int kind = 0;
  int a = 0, b = 0;
  float x = 0, y = 0;
};

class CHostEventQueue {
 public:
  // A host that floods the queue (touch moves while the frame is stalled)
  // loses the newest events rather than growing without end.
  static constexpr size_t kMaxEvents = 1024;

  // Any thread. False when the queue is full and the event was dropped.
  bool Post(const HostEvent& e);
  // The frame's thread: takes every queued event, oldest first. Events that
  // their effects post (a host answering synchronously) wait for the next
  // drain, so an answer can never recurse into its own question.
  std::vector<HostEvent> Take();
  size_t Dropped() const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<HostEvent> events_;
  size_t dropped_ = 0;
};

// The one queue every host posts to.
CHostEventQueue& HostEvents();
