// The headless render device: no GPU, every call succeeds and is counted.
// With recording on it keeps each draw call's state and vertices of the
// current frame, which is what the engine tests look at.
#pragma once
#include <vector>

#include "media/engine/engine.h"

namespace engine {

class NullRenderDevice : public RenderDevice {
 public:
  struct Draw {
    uint32_t program = 0;
    uint32_t texture = 0;
    bool premultiplied = false;
    bool blend = true;
    bool scissor = false;
    int sx = 0, sy = 0, sw = 0, sh = 0;  // scissor box, frame pixels
    int first = 0;                       // index into Vertices()
    int count = 0;
    bool lines = false;
  };

  // `keepFrames`: acts as a target that keeps its pixels between frames, so
  // the renderer redraws only what changed (and the tests can see what).
  explicit NullRenderDevice(bool record = false, bool keepFrames = false);
  bool IsNull() const override { return true; }
  uint32_t CreateTexture(int w, int h, const uint8_t* rgba) override;
  void DestroyTexture(uint32_t handle) override;
  uint32_t CreateProgram(const char* vs, const char* fs) override;
  void DestroyProgram(uint32_t handle) override;
  int GetUniformLocation(uint32_t program, const char* name) override;
  void BeginFrame(int fbW, int fbH, Color4B clear) override;
  void EndFrame() override { ++frames_; }
  void UseProgram(uint32_t program, const float* mvp) override;
  void SetUniformInt(uint32_t program, int loc, int v) override {}
  void SetUniform4f(uint32_t program, int loc, const float* v) override {}
  void BindTexture(uint32_t handle) override { texture_ = handle; }
  void SetBlend(bool premultiplied) override { premultiplied_ = premultiplied; }
  void SetBlendEnabled(bool on) override { blend_ = on; }
  void SetScissor(bool on, int x, int y, int w, int h) override;
  void SetLineWidth(float w) override {}
  void DrawTriangles(const Vertex* v, int count) override;
  void DrawLines(const Vertex* v, int count, bool loop) override;
  bool ReadPixels(int w, int h, std::vector<uint8_t>* out) override { return false; }
  bool KeepFrames(bool on) override { return keep_ = on && keepable_; }
  bool FrameKept() const override { return keep_ && kept_; }
  void ClearRect(int x, int y, int w, int h, Color4B c) override;

  // Since the last BeginFrame.
  int DrawCalls() const { return drawCalls_; }
  int VertexCount() const { return vertexCount_; }
  int LiveTextures() const { return liveTextures_; }
  int FramesEnded() const { return frames_; }  // in all, since it was made
  const std::vector<Draw>& Draws() const { return draws_; }
  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const float* LastMvp() const { return mvp_; }
  struct Clear {
    int x, y, w, h;
  };
  const std::vector<Clear>& Clears() const { return clears_; }  // this frame's

 private:
  void Record(const Vertex* v, int count, bool lines);
  bool record_;
  bool keepable_, keep_ = false, kept_ = false;
  int lastW_ = -1, lastH_ = -1;
  std::vector<Clear> clears_;
  uint32_t nextHandle_ = 1;
  int liveTextures_ = 0;
  uint32_t program_ = 0, texture_ = 0;
  bool premultiplied_ = false, blend_ = true, scissor_ = false;
  int sx_ = 0, sy_ = 0, sw_ = 0, sh_ = 0;
  int drawCalls_ = 0, vertexCount_ = 0, frames_ = 0;
  float mvp_[16] = {};
  std::vector<Draw> draws_;
  std::vector<Vertex> vertices_;
  struct Name {
    uint32_t program;
    std::string name;
    int loc;
  };
  std::vector<Name> names_;
};

}  // namespace engine
