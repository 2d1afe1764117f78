// The headless render device: hands out handles and counts what would have
// been drawn, so the batching can be measured without a GPU.
#include <cstring>

#include "media/engine/null_device.h"

namespace engine {

NullRenderDevice::NullRenderDevice(bool record, bool keepFrames)
    : record_(record), keepable_(keepFrames) {
  // Without recording, draws only move the counters, so nothing is reserved. The vertex reserve is
  // one full batch, 6 * 2048 = 12288; longer frames just grow the vector.
  if (record_) {
    draws_.reserve(256);
    vertices_.reserve(kBatchVertices);
  }
}

uint32_t NullRenderDevice::CreateTexture(int w, int h, const uint8_t* rgba) {
  if (w <= 0 || h <= 0 || !rgba) return 0;
  ++liveTextures_;
  // Programs take their handles from this same counter, so a texture and a program do not share a
  // number.
  return nextHandle_++;
}

void NullRenderDevice::DestroyTexture(uint32_t handle) {
  if (handle) --liveTextures_;
}

uint32_t NullRenderDevice::CreateProgram(const char* vs, const char* fs) {
  return vs && fs ? nextHandle_++ : 0;
}

void NullRenderDevice::DestroyProgram(uint32_t) {}

int NullRenderDevice::GetUniformLocation(uint32_t program, const char* name) {
  if (!program || !name) return -1;
  // Counts the names this program already has, which becomes the location of a new one: its first
  // name gets 0, its second 1, and asking again returns the stored number.
  int next = 0;
  for (const Name& n : names_) {
    if (n.program != program) continue;
    if (n.name == name) return n.loc;
    ++next;
  }
  names_.push_back({program, name, next});
  return next;
}

void NullRenderDevice::BeginFrame(int w, int h, Color4B) {
  // Must compare before the next line overwrites the last size; a frame of another size counts as
  // not kept.
  kept_ = w == lastW_ && h == lastH_;
  lastW_ = w, lastH_ = h;
  clears_.clear();
  drawCalls_ = 0;
  vertexCount_ = 0;
  draws_.clear();
  vertices_.clear();
  scissor_ = false;
  blend_ = true;
}

void NullRenderDevice::UseProgram(uint32_t program, const float* mvp) {
  program_ = program;
  if (mvp) std::memcpy(mvp_, mvp, sizeof mvp_);
}

void NullRenderDevice::SetScissor(bool on, int x, int y, int w, int h) {
  scissor_ = on;
  sx_ = x, sy_ = y, sw_ = w, sh_ = h;
}

void NullRenderDevice::ClearRect(int x, int y, int w, int h, Color4B) {
  clears_.push_back({x, y, w, h});
}

void NullRenderDevice::DrawTriangles(const Vertex* v, int count) { Record(v, count, false); }

void NullRenderDevice::DrawLines(const Vertex* v, int count, bool) { Record(v, count, true); }

void NullRenderDevice::Record(const Vertex* v, int count, bool lines) {
  if (count <= 0) return;
  ++drawCalls_;
  vertexCount_ += count;
  // The counters above are updated in both modes; only recording reads the vertices.
  if (!record_) return;
  Draw d;
  d.program = program_;
  d.texture = texture_;
  d.premultiplied = premultiplied_;
  d.blend = blend_;
  d.scissor = scissor_;
  d.sx = sx_, d.sy = sy_, d.sw = sw_, d.sh = sh_;
  // Taken before the insert below, so it indexes this draw's first vertex: draws of 6 and then 12
  // vertices start at 0 and 6.
  d.first = static_cast<int>(vertices_.size());
  d.count = count;
  d.lines = lines;
  draws_.push_back(d);
  vertices_.insert(vertices_.end(), v, v + count);
}

RenderDevice* CreateNullDevice() { return new NullRenderDevice(false); }

}  // namespace engine
