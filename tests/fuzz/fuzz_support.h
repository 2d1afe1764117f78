// Shared set-up of the fuzz targets: a scratch directory that stands in for
// the asset root or the writable directory, file writing, and a headless
// renderer with g_Grp for the readers that make textures and sprites.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/app_globals.h"
#include "media/engine/engine.h"
#include "media/engine/null_device.h"
#include "media/graphics.h"

namespace fuzz {

// A directory for the whole run; left behind on a crash, which
// keeps the input that caused it next to the saved reproducer.
inline const std::string& ScratchDir() {
  static const std::string dir = [] {
    // Memory-backed when there is one: the save target syncs every write.
    char shm[] = "/dev/shm/sixfold_fuzz_XXXXXX";
    char tmpl[] = "/tmp/sixfold_fuzz_XXXXXX";
    if (const char* s = mkdtemp(shm)) return std::string(s);
    const char* d = mkdtemp(tmpl);
    return std::string(d ? d : "/tmp");
  }();
  return dir;
}

inline void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) abort();  // the harness, not the game, is broken
  if (size && std::fwrite(data, 1, size, f) != size) abort();
  std::fclose(f);
}

// The scratch directory as asset root, with the build's fonts linked in.
inline void UseScratchAssets() {
  const std::string& dir = ScratchDir();
  const std::string fonts = dir + "/fonts";
  if (access(fonts.c_str(), F_OK) != 0 && symlink(SIXFOLD_ASSETS "/fonts", fonts.c_str()) != 0)
    abort();
  engine::SetAssetRoot(dir);
  engine::SetLogEnabled(false);  // every rejected input would log a line
}

// A null render device, a portrait screen and g_Grp.
inline void StartRenderer() {
  engine::Renderer::Init(new engine::NullRenderDevice());
  g_bLandsCape = false;
  APP_WIDTH = 720;
  APP_HEIGHT = 1280;
  APP_WC = APP_WIDTH / 2;
  APP_HC = APP_HEIGHT / 2;
  g_ScreenCX = 720;
  g_SCreenCY = 1280;
  g_FitMode = true;
  engine::Renderer::SetFrameSize(720, 1280);
  engine::Renderer::SetDesignResolution(720, 1280, engine::ResolutionPolicy::kExactFit);
  if (!g_Grp) g_Grp = new Graphics();
}

// A solid w x h PNG in the asset root.
inline void WriteSolidPng(const std::string& name, int w, int h) {
  std::string px(static_cast<size_t>(w) * h * 4, '\x80');
  if (!engine::WritePng((ScratchDir() + "/" + name).c_str(), w, h,
                        reinterpret_cast<const uint8_t*>(px.data())))
    abort();
}

}  // namespace fuzz
