// Textures: PNG decoding (stb_image, PNG only), upload through the device,
// reference counting; and PNG writing for screenshots (stb_image_write).
#include <cstdio>
#include <cstring>

#include "media/engine/engine.h"
#include "media/engine/engine_internal.h"

// Third-party code: its warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
// Hostile files must fail in the decoder, not in our allocations.
#define STBI_MAX_DIMENSIONS 8192
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Walks the chunks as stb_image reads them, up to IEND. False for a file with
// an IDAT chunk longer than the file: stb_image would size its buffer to the
// claim before failing, so a few bytes could ask for 2 GiB. Empty IDAT chunks
// are left out of `out` (`dropped` set): stb_image copies one met before any
// image data into a null buffer, undefined behaviour its "no IDAT" check
// then rests on.
bool ScanChunks(const std::vector<uint8_t>& file, std::vector<uint8_t>* out, bool* dropped) {
  constexpr size_t kSignature = 8, kChunkHeader = 8, kChunkFrame = 12;  // + CRC
  *dropped = false;
  bool ok = true;
  size_t pos = kSignature, kept = 0;
  // A header cut off after its type is enough for the decoder to allocate.
  while (pos + kChunkHeader <= file.size()) {
    const uint32_t length = BigEndian32(&file[pos]);
    const uint8_t* type = &file[pos + 4];
    const bool idat = std::memcmp(type, "IDAT", 4) == 0;
    if (uint64_t{length} + kChunkFrame > file.size() - pos) {
      ok = !idat;  // other chunks past the end fail in the decoder unaided
      break;
    }
    if (idat && length == 0) {
      if (!*dropped) out->assign(file.begin(), file.begin() + pos);
      else out->insert(out->end(), file.begin() + kept, file.begin() + pos);
      *dropped = true;
      kept = pos + kChunkFrame;
    }
    if (std::memcmp(type, "IEND", 4) == 0) break;
    pos += kChunkFrame + length;
  }
  if (*dropped) out->insert(out->end(), file.begin() + kept, file.end());
  return ok;
}

}  // namespace

namespace internal {

bool DecodePng(const std::vector<uint8_t>& file, int* w, int* h, std::vector<uint8_t>* rgba) {
  rgba->clear();
  if (file.empty() || file.size() > kMaxAssetBytes) return false;
  std::vector<uint8_t> cleaned;
  bool dropped = false;
  if (!ScanChunks(file, &cleaned, &dropped)) return false;
  const std::vector<uint8_t>& in = dropped ? cleaned : file;
  int iw = 0, ih = 0, channels = 0;
  stbi_uc* px = stbi_load_from_memory(in.data(), static_cast<int>(in.size()), &iw, &ih,
                                      &channels, 4);
  if (!px) return false;
  if (iw <= 0 || ih <= 0 || iw > kMaxTextureSide || ih > kMaxTextureSide) {
    stbi_image_free(px);
    return false;
  }
  rgba->assign(px, px + size_t(iw) * size_t(ih) * 4);
  stbi_image_free(px);
  *w = iw;
  *h = ih;
  return true;
}

}  // namespace internal

Texture* Texture::CreateFromPixels(int w, int h, const uint8_t* rgba) {
  RenderDevice* d = Renderer::Device();
  if (!d || !rgba || w <= 0 || h <= 0 || w > internal::kMaxTextureSide ||
      h > internal::kMaxTextureSide)
    return nullptr;
  const uint32_t handle = d->CreateTexture(w, h, rgba);
  if (!handle) return nullptr;
  Texture* t = new Texture();
  t->width_ = w;
  t->height_ = h;
  t->handle_ = handle;
  internal::RegisterTexture(t);
  return t;
}

Texture* Texture::CreateFromFile(const char* path) {
  if (!path || !Renderer::Ready()) return nullptr;
  std::vector<uint8_t> file;
  if (!ReadAsset(path, &file)) return nullptr;
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  if (!internal::DecodePng(file, &w, &h, &rgba)) {
    Log("not a usable PNG image: %s", path);
    return nullptr;
  }
  return CreateFromPixels(w, h, rgba.data());
}

void Texture::Retain() { ++refs_; }

void Texture::Release() {
  if (--refs_ <= 0) delete this;
}

Texture::~Texture() {
  internal::UnregisterTexture(this);  // draws the batch first if it uses us
  if (handle_ && Renderer::Device()) Renderer::Device()->DestroyTexture(handle_);
}

bool WritePng(const char* path, int w, int h, const uint8_t* rgba) {
  if (!path || !rgba || w <= 0 || h <= 0 || w > internal::kMaxTextureSide ||
      h > internal::kMaxTextureSide)
    return false;
  return stbi_write_png(path, w, h, 4, rgba, w * 4) != 0;
}

}  // namespace engine
