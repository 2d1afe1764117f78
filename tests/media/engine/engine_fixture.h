// The engine tests' fixture: the renderer on a recording null device with a
// 720 x 1280 frame at design size, one frame begun; and a small sheet.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "media/engine/engine.h"
#include "media/engine/null_device.h"

namespace enginetest {

class NullRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = new engine::NullRenderDevice(true);
    engine::Renderer::Init(device);
    engine::Renderer::SetDesignResolution(720, 1280, engine::ResolutionPolicy::kExactFit);
    engine::Renderer::SetFrameSize(720, 1280);
    engine::Renderer::BeginFrame();
  }
  void TearDown() override { engine::Renderer::Shutdown(); }

  // A solid white sheet of w x h pixels.
  static engine::Texture* Sheet(int w = 64, int h = 32) {
    std::vector<uint8_t> px(size_t(w) * h * 4, 255);
    return engine::Texture::CreateFromPixels(w, h, px.data());
  }

  int DrawCalls() {
    engine::Renderer::Flush();
    return device->DrawCalls();
  }

  engine::NullRenderDevice* device = nullptr;  // owned by the renderer
};

}  // namespace enginetest
