// Textures: PNG decoding (stb_image, PNG only) with the cell classes the
// sprites draw by, decoding ahead on worker threads, upload through the
// device, one texture per image file, reference counting; and PNG writing
// for screenshots (stb_image_write).
#include <algorithm>
#include <condition_variable>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>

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

// --- Cell classes ---------------------------------------------------------

namespace {

// One bit a texel, rows of 64-bit words.
struct BitRows {
  int words = 0;
  std::vector<uint64_t> bits;
  uint64_t* Row(int y) { return &bits[size_t(y) * words]; }
};

// Each texel takes in its left and right neighbours: OR (dilate) or AND
// (erode). Past the image edge the edge texel stands in, as the sampler's
// clamp to edge has it.
void Spread(uint64_t* row, int words, int w, bool dilate, std::vector<uint64_t>& left,
            std::vector<uint64_t>& right) {
  uint64_t carryIn = 0;
  for (int i = 0; i < words; ++i) {  // neighbour to the left: bit x gets x - 1
    left[i] = (row[i] << 1) | carryIn;
    carryIn = row[i] >> 63;
  }
  carryIn = 0;
  for (int i = words - 1; i >= 0; --i) {  // neighbour to the right
    right[i] = (row[i] >> 1) | carryIn;
    carryIn = row[i] << 63;
  }
  left[0] = (left[0] & ~uint64_t(1)) | (row[0] & 1);
  const int last = w - 1;
  uint64_t& r = right[last / 64];
  const uint64_t bit = uint64_t(1) << (last % 64);
  r = (r & ~bit) | (row[last / 64] & bit);
  for (int i = 0; i < words; ++i)
    row[i] = dilate ? (row[i] | left[i] | right[i]) : (row[i] & left[i] & right[i]);
}

}  // namespace

void ClassifyCells(int w, int h, const uint8_t* rgba, std::vector<uint8_t>* cells) {
  cells->clear();
  if (w <= 0 || h <= 0 || !rgba) return;
  const int words = (w + 63) / 64;
  BitRows vis, opq, blk;
  std::vector<uint64_t> left(words), right(words);
  for (BitRows* b : {&vis, &opq, &blk}) {
    b->words = words;
    b->bits.assign(size_t(words) * h, 0);
  }
  for (int y = 0; y < h; ++y) {
    const uint8_t* p = rgba + size_t(y) * w * 4;
    uint64_t* v = vis.Row(y);
    uint64_t* o = opq.Row(y);
    uint64_t* k = blk.Row(y);
    for (int x = 0; x < w; ++x, p += 4) {
      const uint64_t bit = uint64_t(1) << (x % 64);
      if (p[3]) v[x / 64] |= bit;
      if (p[3] == 255) o[x / 64] |= bit;
      if (p[3] && !p[0] && !p[1] && !p[2]) k[x / 64] |= bit;
    }
    Spread(v, words, w, true, left, right);
    Spread(o, words, w, false, left, right);
    Spread(k, words, w, true, left, right);
  }
  const int cw = (w + kCellSize - 1) / kCellSize, ch = (h + kCellSize - 1) / kCellSize;
  cells->assign(size_t(cw) * ch, 0);
  // A cell's texels and the row above and below it, each already spread
  // sideways: the ring linear filtering can reach.
  for (int cy = 0; cy < ch; ++cy) {
    const int y0 = std::max(0, cy * kCellSize - 1);
    const int y1 = std::min(h - 1, cy * kCellSize + kCellSize);
    for (int cx = 0; cx < cw; ++cx) {
      const int x0 = cx * kCellSize, n = std::min(kCellSize, w - x0);
      const uint64_t mask = (n == 64 ? ~uint64_t(0) : ((uint64_t(1) << n) - 1)) << (x0 % 64);
      bool anyVisible = false, allOpaque = true, anyBlack = false;
      for (int y = y0; y <= y1; ++y) {
        const int word = x0 / 64;
        anyVisible = anyVisible || (vis.Row(y)[word] & mask);
        anyBlack = anyBlack || (blk.Row(y)[word] & mask);
        allOpaque = allOpaque && (opq.Row(y)[word] & mask) == mask;
      }
      (*cells)[size_t(cy) * cw + cx] = uint8_t((anyVisible ? kCellVisible : 0) |
                                               (anyVisible && allOpaque ? kCellOpaque : 0) |
                                               (anyBlack ? kCellBlack : 0));
    }
  }
}

bool DecodeImageFile(const char* path, DecodedImage* out) {
  out->rgba.clear();
  out->cells.clear();
  std::vector<uint8_t> file;
  if (!path || !ReadAsset(path, &file)) return false;
  if (!internal::DecodePng(file, &out->w, &out->h, &out->rgba)) {
    Log("not a usable PNG image: %s", path);
    return false;
  }
  ClassifyCells(out->w, out->h, out->rgba.data(), &out->cells);
  return true;
}

// --- Decoding ahead ---------------------------------------------------------

namespace {

struct Job {
  std::string path;  // full path
  bool started = false, done = false, ok = false;
  DecodedImage image;
};

struct Prefetcher {
  std::mutex m;
  std::condition_variable cv;
  std::list<Job> jobs;
  int workers = 0;
};

Prefetcher& P() {
  static Prefetcher* p = new Prefetcher();  // workers may outlive static teardown
  return *p;
}

void Work() {
  Prefetcher& p = P();
  std::unique_lock<std::mutex> lock(p.m);
  for (;;) {
    auto it = std::find_if(p.jobs.begin(), p.jobs.end(), [](const Job& j) { return !j.started; });
    if (it == p.jobs.end()) break;
    it->started = true;
    const std::string path = it->path;
    lock.unlock();
    DecodedImage image;
    const bool ok = DecodeImageFile(path.c_str(), &image);
    lock.lock();
    // std::list keeps `it` valid while others add jobs; nobody removes a
    // started job before it is done.
    it->image = std::move(image);
    it->ok = ok;
    it->done = true;
    p.cv.notify_all();
  }
  --p.workers;
  p.cv.notify_all();
}

// The decode of `full` made ahead, if one was asked for: waits when it is
// under way, and takes back a job no worker has started (decoding it here
// is sooner than waiting behind the queue).
bool TakePrefetched(const std::string& full, DecodedImage* out, bool* ok) {
  Prefetcher& p = P();
  std::unique_lock<std::mutex> lock(p.m);
  auto it = std::find_if(p.jobs.begin(), p.jobs.end(),
                         [&](const Job& j) { return j.path == full; });
  if (it == p.jobs.end()) return false;
  if (!it->started) {
    p.jobs.erase(it);
    return false;
  }
  p.cv.wait(lock, [&] { return it->done; });
  *out = std::move(it->image);
  *ok = it->ok;
  p.jobs.erase(it);
  return true;
}

// Live textures by the full path of their file, so a sheet loaded into two
// slots (or again while it is still up) is decoded and uploaded once.
struct Shared {
  std::string path;
  Texture* tex;
};
std::vector<Shared>& SharedTextures() {
  static std::vector<Shared>* v = new std::vector<Shared>();
  return *v;
}

}  // namespace

void PrefetchImages(const std::vector<std::string>& paths) {
  Prefetcher& p = P();
  std::lock_guard<std::mutex> lock(p.m);
  for (const std::string& name : paths) {
    const std::string full = FullPathForAsset(name.c_str());
    const bool queued = std::any_of(p.jobs.begin(), p.jobs.end(),
                                    [&](const Job& j) { return j.path == full; });
    if (queued) continue;
    p.jobs.emplace_back();
    p.jobs.back().path = full;
  }
  // A few workers: the render thread keeps a core, the decoder needs no more.
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  const int want = static_cast<int>(std::min(3u, cores - 1));
  while (p.workers < want) {
    ++p.workers;
    std::thread(Work).detach();
  }
}

void DropPrefetchedImages() {
  Prefetcher& p = P();
  std::unique_lock<std::mutex> lock(p.m);
  for (Job& j : p.jobs) j.started = true;  // nothing new is begun
  p.cv.wait(lock, [&] { return p.workers == 0; });
  p.jobs.clear();
}

// --- Textures -------------------------------------------------------------

Texture* Texture::CreateFromPixels(int w, int h, const uint8_t* rgba, bool classify) {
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
  if (classify) ClassifyCells(w, h, rgba, &t->cells_);
  internal::RegisterTexture(t);
  return t;
}

Texture* Texture::CreateFromImage(DecodedImage* image) {
  if (!image) return nullptr;
  Texture* t = CreateFromPixels(image->w, image->h, image->rgba.data(), false);
  if (t && image->cells.size() == size_t(t->CellsWide()) * t->CellsHigh())
    t->cells_ = std::move(image->cells);
  return t;
}

Texture* Texture::CreateFromFile(const char* path) {
  if (!path || !Renderer::Ready()) return nullptr;
  const std::string full = FullPathForAsset(path);
  for (const Shared& s : SharedTextures())
    if (s.path == full && s.tex->handle_) {
      s.tex->Retain();
      return s.tex;
    }
  DecodedImage image;
  bool ok = false;
  if (!TakePrefetched(full, &image, &ok)) ok = DecodeImageFile(full.c_str(), &image);
  if (!ok) return nullptr;
  Texture* t = CreateFromImage(&image);
  if (t) SharedTextures().push_back({full, t});
  return t;
}

bool Texture::HasBlackIn(const Rect& r) const {
  if (cells_.empty()) return true;
  const int cw = CellsWide(), ch = CellsHigh();
  const int x0 = std::max(0, int(std::floor(r.x)) / kCellSize);
  const int y0 = std::max(0, int(std::floor(r.y)) / kCellSize);
  const int x1 = std::min(cw - 1, int(std::ceil(r.x + r.w)) / kCellSize);
  const int y1 = std::min(ch - 1, int(std::ceil(r.y + r.h)) / kCellSize);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (cells_[size_t(y) * cw + x] & kCellBlack) return true;
  return false;
}

void Texture::Retain() { ++refs_; }

void Texture::Release() {
  if (--refs_ <= 0) delete this;
}

Texture::~Texture() {
  std::vector<Shared>& shared = SharedTextures();
  for (size_t i = 0; i < shared.size(); ++i)
    if (shared[i].tex == this) {
      shared[i] = shared.back();
      shared.pop_back();
      break;
    }
  internal::UnregisterTexture(this);  // draws the queue first if it uses us
  if (handle_ && Renderer::Device()) Renderer::Device()->DestroyTexture(handle_);
}

bool WritePng(const char* path, int w, int h, const uint8_t* rgba) {
  if (!path || !rgba || w <= 0 || h <= 0 || w > internal::kMaxTextureSide ||
      h > internal::kMaxTextureSide)
    return false;
  return stbi_write_png(path, w, h, 4, rgba, w * 4) != 0;
}

}  // namespace engine
