// Shared helpers of the media tests: a render device that records what the
// renderer sends it (vertices per draw call, uniform values, live textures),
// a scratch asset folder with generated PNG, ".ani" and ".mot" files, and a
// fixture that sets up the renderer, the screen globals and g_Grp.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "media/engine/engine.h"
#include "media/font.h"
#include "media/graphics.h"
#include "tests/support/headless.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include "stb_image_write.h"
#pragma GCC diagnostic pop

namespace mediatest {

struct DrawCall {
  uint32_t texture = 0, program = 0;
  std::map<int, int> ints;  // uniform values of the program at the draw
  std::map<int, std::vector<float>> vec4s;
  std::vector<engine::Vertex> vertices;
};

// Axis-aligned bounds of a run of vertices, in engine coordinates (y up).
struct Box {
  float x0, y0, x1, y1;
  float w() const { return x1 - x0; }
  float h() const { return y1 - y0; }
};

class RecordingDevice : public engine::RenderDevice {
 public:
  bool IsNull() const override { return true; }
  uint32_t CreateTexture(int w, int h, const uint8_t*) override {
    ++texturesCreated;
    live.push_back(++nextHandle);
    return nextHandle;
  }
  void DestroyTexture(uint32_t handle) override {
    live.erase(std::remove(live.begin(), live.end(), handle), live.end());
  }
  uint32_t CreateProgram(const char*, const char*) override { return ++nextHandle; }
  void DestroyProgram(uint32_t) override {}
  int GetUniformLocation(uint32_t program, const char* name) override {
    auto key = std::to_string(program) + ":" + name;
    auto it = locations.find(key);
    if (it != locations.end()) return it->second;
    const int loc = static_cast<int>(locations.size()) + 1;
    locations[key] = loc;
    locationNames[loc] = name;
    return loc;
  }
  void BeginFrame(int, int, engine::Color4B) override {}
  void EndFrame() override {}
  void UseProgram(uint32_t program, const float*) override { current = program; }
  void SetUniformInt(uint32_t program, int loc, int v) override { ints[program][loc] = v; }
  void SetUniform4f(uint32_t program, int loc, const float* v) override {
    vec4s[program][loc] = std::vector<float>(v, v + 4);
  }
  void BindTexture(uint32_t handle) override { texture = handle; }
  void SetBlend(bool) override {}
  void SetScissor(bool on, int x, int y, int w, int h) override {
    scissorOn = on;
    scissor[0] = x, scissor[1] = y, scissor[2] = w, scissor[3] = h;
  }
  void SetLineWidth(float w) override { lineWidth = w; }
  void DrawTriangles(const engine::Vertex* v, int count) override {
    DrawCall d;
    d.texture = texture;
    d.program = current;
    d.ints = ints[current];
    d.vec4s = vec4s[current];
    d.vertices.assign(v, v + count);
    calls.push_back(d);
  }
  void DrawLines(const engine::Vertex* v, int count, bool) override {
    lines.insert(lines.end(), v, v + count);
  }
  bool ReadPixels(int, int, std::vector<uint8_t>*) override { return false; }

  // Uniform value by name at a recorded draw call (-999 when unset).
  int IntAt(const DrawCall& d, const char* name) const {
    for (auto& kv : d.ints)
      if (locationNames.count(kv.first) && locationNames.at(kv.first) == name) return kv.second;
    return -999;
  }
  std::vector<float> Vec4At(const DrawCall& d, const char* name) const {
    for (auto& kv : d.vec4s)
      if (locationNames.count(kv.first) && locationNames.at(kv.first) == name) return kv.second;
    return {};
  }

  std::vector<DrawCall> calls;
  std::vector<engine::Vertex> lines;
  std::vector<uint32_t> live;
  int texturesCreated = 0;
  bool scissorOn = false;
  int scissor[4] = {};
  float lineWidth = 1;

 private:
  uint32_t nextHandle = 0, current = 0, texture = 0;
  std::map<std::string, int> locations;
  std::map<int, std::string> locationNames;
  std::map<uint32_t, std::map<int, int>> ints;
  std::map<uint32_t, std::map<int, std::vector<float>>> vec4s;
};

// All quads (groups of six expanded vertices) of the recorded draw calls.
inline std::vector<std::vector<engine::Vertex>> Quads(const RecordingDevice& d) {
  std::vector<std::vector<engine::Vertex>> out;
  for (const DrawCall& c : d.calls)
    for (size_t i = 0; i + 6 <= c.vertices.size(); i += 6)
      out.emplace_back(c.vertices.begin() + i, c.vertices.begin() + i + 6);
  return out;
}

inline Box Bounds(const std::vector<engine::Vertex>& v) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f};
  for (const engine::Vertex& p : v) {
    b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y);
    b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

// Big-endian ".ani" writer.
struct AniFrame {
  int flags;
  int x, y, w, h, px, py;
  int rx = 0, ry = 0;
};

inline std::vector<uint8_t> AniBytes(const std::vector<AniFrame>& frames) {
  std::vector<uint8_t> b;
  auto s16 = [&b](int v) {
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    b.push_back(static_cast<uint8_t>(v & 0xFF));
  };
  s16(static_cast<int>(frames.size()));
  for (const AniFrame& f : frames) {
    b.push_back(static_cast<uint8_t>(f.flags));
    for (int v : {f.x, f.y, f.w, f.h, f.px, f.py}) s16(v);
    if (f.flags & 0x01)
      for (int v : {f.rx, f.ry, 77, 78}) s16(v);
    if (f.flags & 0x10)
      for (int v : {91, 92, 93, 94}) s16(v);
  }
  return b;
}

// A scratch asset root with the fonts of the build linked in.
class ScratchAssets {
 public:
  ScratchAssets() {
    dir = testsupport::MakeTempDir("/tmp/sixfold_media_XXXXXX");
    if (dir.empty()) ADD_FAILURE() << "cannot make a scratch asset root";
    std::string cmd = "ln -s '" + std::string(SIXFOLD_ASSETS) + "/fonts' '" + dir + "/fonts'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot link the fonts";
    engine::SetAssetRoot(dir);
  }
  ~ScratchAssets() { testsupport::RemoveTempDir(dir); }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    const std::string p = Path(name);
    const size_t slash = p.rfind('/');
    std::system(("mkdir -p '" + p.substr(0, slash) + "'").c_str());
    FILE* f = std::fopen(p.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  // An RGBA image from a per-pixel function.
  template <typename F>
  void WritePng(const std::string& name, int w, int h, F pixel) const {
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixel(x, y, &rgba[(static_cast<size_t>(y) * w + x) * 4]);
    ASSERT_TRUE(stbi_write_png(Path(name).c_str(), w, h, 4, rgba.data(), w * 4));
  }
  void WriteSolidPng(const std::string& name, int w, int h) const {
    WritePng(name, w, h, [](int, int, uint8_t* p) { p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 255; });
  }
  std::string dir;
};

// The screen globals, and a renderer frame of the logical size to match
// (draws off the frame are left out, so the frame must be where they land).
inline void SetScreen(bool landscape, int shortSide, int longSide, bool fit) {
  if (engine::Renderer::Ready()) {
    engine::Renderer::SetFrameSize(landscape ? 1280 : 720, landscape ? 720 : 1280);
    engine::Renderer::SetDesignResolution(landscape ? 1280 : 720, landscape ? 720 : 1280,
                                          engine::ResolutionPolicy::kExactFit);
  }
  g_bLandsCape = landscape;
  APP_WIDTH = landscape ? 1280 : 720;
  APP_HEIGHT = landscape ? 720 : 1280;
  APP_WC = APP_WIDTH / 2;
  APP_HC = APP_HEIGHT / 2;
  g_ScreenCX = shortSide;
  g_SCreenCY = longSide;
  g_FitMode = fit;
}

// Renderer on a recording device, a portrait screen without margins, a
// fresh g_Grp over a scratch asset root.
class MediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    assets = new ScratchAssets();
    device = new RecordingDevice();
    engine::Renderer::Init(device);
    SetScreen(false, 720, 1280, true);
    engine::Renderer::SetFrameSize(720, 1280);
    engine::Renderer::SetDesignResolution(720, 1280, engine::ResolutionPolicy::kExactFit);
    ResetGlyphAtlases();
    g_Grp = new Graphics();
    engine::Renderer::BeginFrame();
  }
  void TearDown() override {
    engine::Renderer::EndFrame();
    delete g_Grp;
    g_Grp = nullptr;
    ResetGlyphAtlases();
    engine::Renderer::Shutdown();
    delete assets;
    SetScreen(false, 720, 1280, false);
  }
  // Flushes the batch and returns what reached the device since the last call.
  std::vector<std::vector<engine::Vertex>> Drawn() {
    engine::Renderer::Flush();
    auto q = Quads(*device);
    device->calls.clear();
    return q;
  }
  // Logical (y down) bounds of the single quad drawn since the last call.
  Box DrawnBox() {
    auto q = Drawn();
    EXPECT_EQ(q.size(), 1u);
    if (q.empty()) return {0, 0, 0, 0};
    Box b = Bounds(q[0]);
    return {b.x0, APP_HEIGHT - b.y1, b.x1, APP_HEIGHT - b.y0};
  }
  // Loads sheet `name` into `slot` from generated files.
  void LoadSheet(int slot, const std::string& name, int w, int h,
                 const std::vector<AniFrame>& frames) {
    assets->WriteSolidPng(name + ".png", w, h);
    assets->Write(name + ".ani", AniBytes(frames));
    ASSERT_EQ(g_Grp->LoadSprite(slot, name.c_str()), 1);
  }

  ScratchAssets* assets = nullptr;
  RecordingDevice* device = nullptr;  // owned by the renderer
};

}  // namespace mediatest
