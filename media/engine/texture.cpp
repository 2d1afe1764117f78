// Textures: PNG decoding (stb_image, PNG only) with the cell classes the
// sprites draw by, decoding ahead on worker threads, upload through the
// device, one texture per image file, reference counting; and PNG writing
// for screenshots (stb_image_write).
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <list>
#ifdef __GLIBC__
#include <malloc.h>
#endif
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

// Set by every decode (on any thread), cleared by the idle sweep.
static std::atomic<bool> s_decoded{false};

bool DecodeImageFile(const char* path, DecodedImage* out, bool classify) {
  s_decoded = true;
  out->rgba.clear();
  out->cells.clear();
  std::vector<uint8_t> file;
  if (!path || !ReadAsset(path, &file)) return false;
  if (!internal::DecodePng(file, &out->w, &out->h, &out->rgba)) {
    Log("not a usable PNG image: %s", path);
    return false;
  }
  if (classify) ClassifyCells(out->w, out->h, out->rgba.data(), &out->cells);
  return true;
}

// --- Decoding ahead ---------------------------------------------------------

namespace {

struct Job {
  std::string path;  // full path
  bool started = false, done = false, ok = false;
  bool classify = true;
  DecodedImage image;
  Texture* waiting = nullptr;  // handed out empty, filled by the upload
};

// Cell classes only where pixels are drawn: without a GPU they would cost
// the decode's time again for nothing.
bool ClassifyForDevice() { return Renderer::Device() && !Renderer::Device()->IsNull(); }

struct Prefetcher {
  std::mutex m;
  std::condition_variable cv;
  std::list<Job> jobs;  // asked for and not uploaded yet
  int workers = 0;
  bool defer = false;   // DeferUploads
  size_t backlog = 0;   // bytes decoded and not uploaded yet
  std::vector<std::pair<std::string, Texture*>> held;  // uploaded, not yet loaded
};

Prefetcher& P() {
  static Prefetcher* p = new Prefetcher();  // workers may outlive static teardown
  return *p;
}

// Waits for a job under way (the lock held) and takes its pixels off the
// queue; answers whether the decode worked.
bool TakeJob(Prefetcher& p, std::unique_lock<std::mutex>& lock, std::list<Job>::iterator it,
             DecodedImage* image) {
  p.cv.wait(lock, [&] { return it->done; });
  p.backlog -= std::min(p.backlog, it->image.rgba.size());
  *image = std::move(it->image);
  const bool ok = it->ok;
  p.jobs.erase(it);
  p.cv.notify_all();
  return ok;
}

// Decoded pixels waiting for their upload are held to this much, so that
// decoding ahead of a slow uploader does not pile up memory.
constexpr size_t kMaxBacklog = size_t(16) << 20;

void Work() {
  Prefetcher& p = P();
  std::unique_lock<std::mutex> lock(p.m);
  for (;;) {
    auto unstarted = [&] {
      return std::find_if(p.jobs.begin(), p.jobs.end(), [](const Job& j) { return !j.started; });
    };
    p.cv.wait(lock, [&] { return p.backlog < kMaxBacklog || unstarted() == p.jobs.end(); });
    auto it = unstarted();
    if (it == p.jobs.end()) break;
    it->started = true;
    const std::string path = it->path;
    const bool classify = it->classify;
    lock.unlock();
    DecodedImage image;
    const bool ok = DecodeImageFile(path.c_str(), &image, classify);
    lock.lock();
    // std::list keeps `it` valid while others add jobs; nobody removes a
    // started job before it is done.
    it->image = std::move(image);
    it->ok = ok;
    it->done = true;
    p.backlog += it->image.rgba.size();
    p.cv.notify_all();
  }
  --p.workers;
  p.cv.notify_all();
}

// Width and height from a PNG file's header, without decoding it.
bool PngSize(const std::string& full, int* w, int* h) {
  uint8_t head[24];
  size_t got = 0;
  bool longer = false;
  const bool read = ReadFileUpTo(full, head, sizeof head, &got, &longer) == ReadStatus::kRead &&
                    got == sizeof head;
  static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  if (!read || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
    return false;
  const uint32_t iw = BigEndian32(head + 16), ih = BigEndian32(head + 20);
  if (iw == 0 || ih == 0 || iw > uint32_t(internal::kMaxTextureSide) ||
      ih > uint32_t(internal::kMaxTextureSide))
    return false;
  *w = int(iw), *h = int(ih);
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

std::string PathOf(const Texture* t) {
  for (const Shared& s : SharedTextures())
    if (s.tex == t) return s.path;
  return std::string();
}

Texture* SharedFor(const std::string& full) {
  for (const Shared& s : SharedTextures())
    if (s.path == full) return s.tex;
  return nullptr;
}

void TrimHeap() {
#ifdef __GLIBC__
  malloc_trim(0);  // freed pixels in the middle of the heap go back too
#endif
}

}  // namespace

void PrefetchImages(const std::vector<std::string>& names) {
#ifdef __EMSCRIPTEN__
  // The browser build has no worker threads: its loads decode as they come.
  (void)names;
  return;
#endif
#ifdef __GLIBC__
  // Decoded images are megabytes each, made on worker threads: with a fixed
  // threshold glibc maps them on their own and gives them back when freed,
  // rather than keeping them in the workers' heaps for good.
  static const bool mapped = mallopt(M_MMAP_THRESHOLD, 4 << 20) != 0;
  (void)mapped;
#endif
  Prefetcher& p = P();
  std::lock_guard<std::mutex> lock(p.m);
  for (const std::string& name : names) {
    const std::string full = FullPathForAsset(name.c_str());
    Texture* shared = SharedFor(full);
    const bool known =
        std::any_of(p.jobs.begin(), p.jobs.end(), [&](const Job& j) { return j.path == full; }) ||
        (shared && !shared->Parked());
    if (known) continue;
    p.jobs.emplace_back();
    p.jobs.back().path = full;
    // A parked texture kept its cell classes: its decode refills it.
    p.jobs.back().classify = ClassifyForDevice() && !shared;
  }
  // A few workers: the render thread keeps a core, the decoder needs no more.
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  const int want = static_cast<int>(std::min(2u, cores - 1));
  while (p.workers < want && !p.jobs.empty()) {
    ++p.workers;
    std::thread(Work).detach();
  }
}

void DeferUploads(bool on) {
  std::lock_guard<std::mutex> lock(P().m);
  P().defer = on;
}

namespace {

// Makes the texture of a finished job: fills the one handed out empty, or
// makes one to hold until it is loaded. Render thread, lock not held.
void Upload(Job& job) {
  if (job.waiting) {
    Texture* t = job.waiting;
    internal::FillTexture(t, job.ok ? &job.image : nullptr);
    return;
  }
  if (!job.ok || !Renderer::Ready()) return;
  if (Texture* parked = SharedFor(job.path)) {
    if (parked->Parked()) internal::FillTexture(parked, &job.image);
    return;
  }
  Texture* t = Texture::CreateFromImage(&job.image);
  if (!t) return;
  SharedTextures().push_back({job.path, t});
  P().held.push_back({job.path, t});
}

}  // namespace

int UploadPrefetched(double budgetMs) {
  Prefetcher& p = P();
  const auto start = std::chrono::steady_clock::now();
  int uploaded = 0;
  for (;;) {
    std::list<Job> one;
    {
      std::lock_guard<std::mutex> lock(p.m);
      auto it = std::find_if(p.jobs.begin(), p.jobs.end(), [](const Job& j) { return j.done; });
      if (it == p.jobs.end()) break;
      p.backlog -= std::min(p.backlog, it->image.rgba.size());
      one.splice(one.begin(), p.jobs, it);
      p.cv.notify_all();
    }
    Upload(one.front());
    ++uploaded;
    const double spent =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (spent >= budgetMs) break;
  }
  std::lock_guard<std::mutex> lock(p.m);
  return int(p.jobs.size());
}

void FinishPrefetched() {
  Prefetcher& p = P();
  for (;;) {
    UploadPrefetched(1e9);  // everything decoded so far
    std::list<Job> mine;
    {
      std::unique_lock<std::mutex> lock(p.m);
      if (p.jobs.empty()) break;
      auto it = std::find_if(p.jobs.begin(), p.jobs.end(), [](const Job& j) { return !j.started; });
      if (it == p.jobs.end()) {
        // All under way: wait for one to finish.
        p.cv.wait(lock, [&] {
          return p.jobs.empty() ||
                 std::any_of(p.jobs.begin(), p.jobs.end(), [](const Job& j) { return j.done; });
        });
        continue;
      }
      it->started = true;  // not begun by a worker: decoded here, sooner
      mine.splice(mine.begin(), p.jobs, it);
    }
    Job& j = mine.front();
    j.ok = DecodeImageFile(j.path.c_str(), &j.image, j.classify);
    j.done = true;
    Upload(j);
  }
  TrimHeap();  // what the decodes left in the workers' heaps goes back
}

void ReleasePrefetched() {
  FinishPrefetched();
  std::vector<std::pair<std::string, Texture*>> held;
  held.swap(P().held);
  for (auto& h : held) h.second->Release();
}

// --- Textures -------------------------------------------------------------

namespace internal {

void FillTexture(Texture* t, DecodedImage* image) {
  t->pending_ = false;
  const bool parked = t->parked_;
  t->parked_ = false;
  RenderDevice* d = Renderer::Device();
  if (!image || !d || image->w <= 0 || image->h <= 0) return;  // stays empty: draws nothing
  // A file changed under a parked texture would not fit the frames cut
  // from it: it stays empty instead.
  if (parked && (image->w != t->width_ || image->h != t->height_)) return;
  const uint32_t handle = d->CreateTexture(image->w, image->h, image->rgba.data());
  if (!handle) return;
  t->width_ = image->w, t->height_ = image->h;
  t->handle_ = handle;
  if (parked) RegisterTexture(t);  // parking took it out of the registry
  if (image->cells.size() == size_t(t->CellsWide()) * t->CellsHigh())
    t->cells_ = std::move(image->cells);
}

}  // namespace internal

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
  Prefetcher& p = P();
  for (const Shared& s : SharedTextures()) {
    if (s.path != full || (!s.tex->handle_ && !s.tex->pending_ && !s.tex->parked_)) continue;
    // A parked one is handed out as it is: its first draw restores it, so
    // a scene that loads sheets it may never show pays for none of them.
    s.tex->used_ = true;
    // One made ahead passes on the reference it was held by.
    for (size_t i = 0; i < p.held.size(); ++i)
      if (p.held[i].second == s.tex) {
        p.held[i] = p.held.back();
        p.held.pop_back();
        return s.tex;
      }
    s.tex->Retain();
    return s.tex;
  }
  DecodedImage image;
  bool ok = false, taken = false;
  {
    std::unique_lock<std::mutex> lock(p.m);
    auto it = std::find_if(p.jobs.begin(), p.jobs.end(),
                           [&](const Job& j) { return j.path == full && !j.waiting; });
    if (it != p.jobs.end()) {
      int w = 0, h = 0;
      if (!it->done && p.defer && PngSize(full, &w, &h)) {
        // Handed out at once, empty; UploadPrefetched fills it. Its decode
        // goes to the front of the queue.
        Texture* t = new Texture();
        t->width_ = w, t->height_ = h;
        t->pending_ = true;
        it->waiting = t;
        if (!it->started) p.jobs.splice(p.jobs.begin(), p.jobs, it);
        internal::RegisterTexture(t);
        SharedTextures().push_back({full, t});
        return t;
      } else if (!it->started) {
        p.jobs.erase(it);  // decoding it here is sooner than waiting behind the queue
      } else {
        ok = TakeJob(p, lock, it, &image);
        taken = true;
      }
    }
  }
  if (!taken) ok = DecodeImageFile(full.c_str(), &image, ClassifyForDevice());
  if (!ok) return nullptr;
  Texture* t = CreateFromImage(&image);
  if (t) SharedTextures().push_back({full, t});
  return t;
}

bool Texture::Park() {
  RenderDevice* d = Renderer::Device();
  if (parked_ || pending_ || !handle_ || !d || SharedFor(PathOf(this)) != this) return false;
  internal::UnregisterTexture(this);  // draws the queue first if it uses us
  d->DestroyTexture(handle_);
  handle_ = 0;
  parked_ = true;
  return true;
}

bool Texture::Use() {
  used_ = true;
  return !parked_ || Restore();
}

bool Texture::Restore() {
  const std::string full = PathOf(this);
  Prefetcher& p = P();
  DecodedImage image;
  bool ok = false, taken = false;
  {
    // A decode asked for ahead is taken, or waited for when under way.
    std::unique_lock<std::mutex> lock(p.m);
    auto it = std::find_if(p.jobs.begin(), p.jobs.end(),
                           [&](const Job& j) { return j.path == full && !j.waiting; });
    if (it != p.jobs.end() && !it->started) {
      p.jobs.erase(it);
    } else if (it != p.jobs.end()) {
      ok = TakeJob(p, lock, it, &image);
      taken = true;
    }
  }
  // The cell classes were kept: only the pixels are needed.
  if (!taken) ok = DecodeImageFile(full.c_str(), &image, false);
  if (!ok) Log("parked image no longer readable: %s", full.c_str());
  internal::FillTexture(this, ok ? &image : nullptr);
  return handle_ != 0;
}

int ParkIdleTextures(int sweeps, size_t minBytes) {
  if (!Renderer::Device() || Renderer::Device()->IsNull()) return 0;
  int parked = 0;
  // Park() changes no entry of the list: a plain walk is safe.
  for (const Shared& s : SharedTextures()) {
    Texture* t = s.tex;
    if (t->used_) {
      t->used_ = false;
      t->idleSweeps_ = 0;
      continue;
    }
    if (++t->idleSweeps_ >= sweeps && t->Bytes() >= minBytes && t->Park()) ++parked;
  }
  // Decodes leave their buffers' pages in the heaps when freed: they go
  // back here too, at most once a sweep.
  if (parked || s_decoded.exchange(false)) TrimHeap();
  return parked;
}

size_t FileTextureBytes() {
  size_t bytes = 0;
  for (const Shared& s : SharedTextures())
    if (s.tex->Handle()) bytes += s.tex->Bytes();
  return bytes;
}

int ParkedTextureCount() {
  return int(std::count_if(SharedTextures().begin(), SharedTextures().end(),
                           [](const Shared& s) { return s.tex->Parked(); }));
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
  if (pending_) {
    std::lock_guard<std::mutex> lock(P().m);
    for (Job& j : P().jobs)
      if (j.waiting == this) j.waiting = nullptr;
  }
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
