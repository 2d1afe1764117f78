// CLogo: the first process (state 0). Shows the logo for three seconds and,
// on its second frame, loads the sounds, images, sheets and number images
// that the title and the matches share; then asks for the title. While it
// shows, the images of start-up, the title and the matches are decoded on
// worker threads and uploaded a few a frame, so no frame stalls on them.
#pragma once
#include <cstdint>

#include "app/process.h"

class CLogo : public IProcess {
 public:
  static constexpr int64_t kShowMs = 3000;

  CLogo();
  void Draw() override;
  void Process() override;
  void Init() override;
  void Free() override;
  int BackKey() override;
  void TouchIn(int x, int y, int id) override;
  void TouchOut(int x, int y, int id) override;
  void TouchMove(int x, int y, int id) override;
  int SendMess(int code, int a, int b, int c) override;

  int FrameCount() const { return frameCount; }

  // Asks for the decoding ahead of every image start-up, the logo, the
  // title (unless `title` is false: a run that starts a match at once) and
  // the first match load (MainFrame::Initialize, before its loads).
  static void PrefetchStartImages(bool title);
  // Upload time a logo frame may spend on decoded images.
  static constexpr double kUploadMsPerFrame = 6;

 private:
  void LoadShared();
  int frameCount = 0;
  int64_t startTime = 0;
};
