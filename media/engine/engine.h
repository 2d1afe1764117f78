// The engine services layer: a small retained set of GPU objects (textures,
// sprites, shader programs, labels) driven in immediate mode, plus primitives,
// scissor, audio, files and the debug log. Game code reaches the platform only
// through this header; the backends (GLES2, null) live behind RenderDevice.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
};
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
};
struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};

// How the design (logical) resolution maps onto the frame (window) size.
enum class ResolutionPolicy {
  kExactFit,     // stretch both axes exactly
  kFixedHeight,  // keep the design height, the width follows the aspect ratio
  kFixedWidth,   // keep the design width, the height follows the aspect ratio
};

// One vertex of the sprite batch: design pixels (origin bottom left), texture
// coordinates, colour (straight alpha).
struct Vertex {
  float x, y;
  float u, v;
  uint8_t r, g, b, a;
};

class Texture;
class ShaderProgram;
struct DecodedImage;
namespace internal {
void FillTexture(Texture* t, DecodedImage* image);
}

// --- Backend: what a GPU (or no GPU) must do. Only the renderer calls it. ----
class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual bool IsNull() const = 0;
  // Returns a backend handle (0 = failure). Pixels are RGBA8, rows top first.
  virtual uint32_t CreateTexture(int w, int h, const uint8_t* rgba) = 0;
  virtual void DestroyTexture(uint32_t handle) = 0;
  // Compiles and links; attributes a_position=0, a_color=1, a_texCoord=2 are
  // bound before linking. Returns 0 on failure (the log says why).
  virtual uint32_t CreateProgram(const char* vs, const char* fs) = 0;
  virtual void DestroyProgram(uint32_t handle) = 0;
  virtual int GetUniformLocation(uint32_t program, const char* name) = 0;
  // Per-frame: viewport in frame pixels, clear colour.
  virtual void BeginFrame(int fbW, int fbH, Color4B clear) = 0;
  virtual void EndFrame() = 0;  // the frame's commands go to the GPU now
  // State for the next DrawTriangles calls.
  virtual void UseProgram(uint32_t program, const float* mvp) = 0;
  virtual void SetUniformInt(uint32_t program, int loc, int v) = 0;
  virtual void SetUniform4f(uint32_t program, int loc, const float* v) = 0;
  virtual void BindTexture(uint32_t handle) = 0;  // 0 = none (primitives)
  // Sampling of the bound texture: linear (the default) or nearest, which
  // the renderer asks for only where both give the same pixels.
  virtual void SetTextureFilter(bool nearest) {}
  virtual void SetBlend(bool premultiplied) = 0;
  // Blending off for draws whose every fragment is opaque: the same pixels,
  // without reading the destination. Devices that ignore it keep blending.
  virtual void SetBlendEnabled(bool on) {}
  virtual void SetScissor(bool on, int x, int y, int w, int h) = 0;  // frame px
  virtual void SetLineWidth(float w) = 0;
  // One draw call of triangles (indexed quads are expanded by the renderer).
  virtual void DrawTriangles(const Vertex* v, int count) = 0;
  virtual void DrawLines(const Vertex* v, int count, bool loop) = 0;
  // Reads the current framebuffer as RGBA8, rows top first.
  virtual bool ReadPixels(int w, int h, std::vector<uint8_t>* out) = 0;

  // Kept frames: a target that still holds the last frame's pixels lets the
  // renderer redraw only where something changed. KeepFrames(true) asks for
  // it and answers whether the device does it; a device that does clears
  // nothing in BeginFrame (the renderer clears with ClearRect) and tells
  // after BeginFrame whether the target still holds the last frame (not so
  // after a resize, say). Devices that leave these alone draw every frame
  // whole, as before. ClearRect is in frame pixels, origin bottom left.
  virtual bool KeepFrames(bool on) { return false; }
  virtual bool FrameKept() const { return false; }
  virtual void ClearRect(int x, int y, int w, int h, Color4B c) {}
};

// --- Objects --------------------------------------------------------------
// What the texels of one 8 x 8 cell of a texture are like, counting the
// ring of texels around the cell that linear filtering can reach: nothing
// visible there, all of it opaque, or texels of pure black that show.
enum : uint8_t { kCellVisible = 1, kCellOpaque = 2, kCellBlack = 4 };
constexpr int kCellSize = 8;

// A decoded image, ready to upload (decoding may run on any thread).
struct DecodedImage {
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;   // rows top first
  std::vector<uint8_t> cells;  // (w / 8 rounded up) x (h / 8 rounded up)
};
// Reads and decodes a PNG asset and (with `classify`) classifies its cells;
// false when the file is missing or not a usable image. Thread-safe.
bool DecodeImageFile(const char* path, DecodedImage* out, bool classify = true);
// The cell classes of an RGBA image (see kCellVisible).
void ClassifyCells(int w, int h, const uint8_t* rgba, std::vector<uint8_t>* cells);

class Texture {
 public:
  // Decodes a PNG (path relative to the asset root, or absolute). Null when
  // the file is missing or not an image. A decode made ahead of time for the
  // path (PrefetchImage) is used instead of decoding again.
  static Texture* CreateFromFile(const char* path);
  // `classify` keeps the cell classes that let sprites skip transparent
  // texels and draw opaque ones without blending.
  static Texture* CreateFromPixels(int w, int h, const uint8_t* rgba, bool classify = true);
  static Texture* CreateFromImage(DecodedImage* image);  // takes the pixels' cells
  void Retain();
  void Release();  // deletes at zero
  int Width() const { return width_; }
  int Height() const { return height_; }
  uint32_t Handle() const { return handle_; }
  // Cell classes, kCellSize texels a side; null when not classified.
  const uint8_t* Cells() const { return cells_.empty() ? nullptr : cells_.data(); }
  int CellsWide() const { return (width_ + kCellSize - 1) / kCellSize; }
  int CellsHigh() const { return (height_ + kCellSize - 1) / kCellSize; }
  // Whether the texels of the rectangle (and the ring around it) hold pure
  // black that shows; true when not classified.
  bool HasBlackIn(const Rect& r) const;

  // Parking: a texture made from a file lets its pixels go (the device's
  // copy) and keeps its size, cells and file, so that sprites made from it
  // stay valid; Use() brings the pixels back from the file (or from a
  // decode made ahead) before it is drawn. Park is false for a texture not
  // made from a file, still pending, or already parked.
  bool Park();
  bool Parked() const { return parked_; }
  // Marks the texture as drawn now, restoring it first if parked; false
  // when the file can no longer be read (it then draws nothing).
  bool Use();
  size_t Bytes() const { return size_t(width_) * size_t(height_) * 4; }

 private:
  Texture() = default;
  ~Texture();
  bool Restore();
  int width_ = 0, height_ = 0;
  uint32_t handle_ = 0;
  int refs_ = 1;
  std::vector<uint8_t> cells_;
  bool pending_ = false;  // handed out before its decode was done
  bool parked_ = false;
  bool used_ = true;      // drawn or loaded since the last idle sweep
  int idleSweeps_ = 0;
  friend class Renderer;
  friend void internal::FillTexture(Texture* t, DecodedImage* image);
  friend int ParkIdleTextures(int sweeps, size_t minBytes);
};

// Decoding ahead, so that loading never stalls a frame: PNG assets (names
// as for CreateFromFile, "home.png") are decoded on worker threads, and
// UploadPrefetched turns finished ones into textures on the render thread,
// a few a frame. Those are held until CreateFromFile asks for them (it then
// costs nothing) or ReleasePrefetched lets them go. CreateFromFile waits
// for a decode under way, except while DeferUploads is on: then it hands
// out the texture at once, empty (it draws nothing), and the upload fills
// it. A name never asked for decodes as before.
void PrefetchImages(const std::vector<std::string>& names);
void DeferUploads(bool on);
// Uploads finished decodes for up to `budgetMs` (at least one when any is
// ready); returns how many asked-for images are not uploaded yet.
int UploadPrefetched(double budgetMs);
// Waits for every decode asked for and uploads it (empty textures filled).
void FinishPrefetched();
// FinishPrefetched, then lets go of what nobody asked for.
void ReleasePrefetched();
// One idle sweep over the textures made from files: those not drawn or
// loaded (Use, CreateFromFile) over the last `sweeps` sweeps and of at
// least `minBytes` are parked, and what they held goes back to the system.
// Returns how many were parked. Does nothing on the null device, which
// holds no pixels.
int ParkIdleTextures(int sweeps, size_t minBytes);
// Bytes of pixels the device holds for the textures made from files
// (parked ones left out), and how many of those are parked.
size_t FileTextureBytes();
int ParkedTextureCount();

// A linked program with its uniform values. Setting a uniform that differs
// from the stored value flushes the batch if the program is in use, so
// batching never mixes two uniform states.
class ShaderProgram {
 public:
  // Null when the renderer is not up. A program that fails to compile is
  // returned invalid (Valid() false) and draws fall back to Default().
  static ShaderProgram* Create(const char* vs, const char* fs);
  static ShaderProgram* Default();  // textured, vertex colour * texel
  static ShaderProgram* Solid();    // untextured, vertex colour
  // Textured, the texel alone: what Default() draws for white opaque
  // vertices; the renderer switches batches of those to it by itself.
  static ShaderProgram* Plain();
  int GetUniformLocation(const char* name);
  void SetUniformInt(int loc, int v);
  void SetUniform4f(int loc, float a, float b, float c, float d);
  uint32_t Handle() const { return handle_; }
  bool Valid() const { return handle_ != 0; }
  // Declares that the program's alpha is the texel's alpha times the vertex
  // alpha (or the vertex alpha alone, untextured), so opaque texels under
  // opaque vertices give opaque fragments. Lets the renderer turn blending
  // off and skip what such draws cover. Off for new programs.
  void SetKeepsOpacity(bool on) { keepsOpacity_ = on; }
  bool KeepsOpacity() const { return keepsOpacity_; }

  // The uniform values set so far, and a count of their changes.
  struct Uniform {
    int loc;
    bool isInt;
    int i;
    float f[4];
  };
  const std::vector<Uniform>& Uniforms() const { return uniforms_; }
  unsigned Epoch() const { return epoch_; }

 private:
  ShaderProgram() = default;
  uint32_t handle_ = 0;
  bool keepsOpacity_ = false;
  unsigned epoch_ = 0;
  std::vector<Uniform> uniforms_;
  struct Location {
    std::string name;
    int loc;
  };
  std::vector<Location> locations_;  // name lookups, cached
  friend class Renderer;
};

// A node showing a rectangle of a texture. Properties as in a scene graph;
// Render() draws it now with them (appends a quad to the batch).
class Sprite {
 public:
  static Sprite* CreateFromFile(const char* path);  // whole image
  static Sprite* CreateWithTexture(Texture* tex, const Rect& rect);
  void Retain();
  void Release();

  void SetAnchor(float ax, float ay) { ax_ = ax, ay_ = ay; }
  Vec2 GetAnchor() const { return {ax_, ay_}; }
  void SetPosition(float x, float y) { x_ = x, y_ = y; }
  void SetFlipX(bool f) { flipX_ = f; }
  void SetFlipY(bool f) { flipY_ = f; }
  void SetRotation(float degrees) { rot_ = degrees; }  // clockwise on screen
  void SetScale(float s) { sx_ = sy_ = s; }
  void SetScaleX(float s) { sx_ = s; }
  void SetScaleY(float s) { sy_ = s; }
  void SetOpacity(uint8_t a) { opacity_ = a; }
  uint8_t GetOpacity() const { return opacity_; }
  void SetColor(uint8_t r, uint8_t g, uint8_t b) { r_ = r, g_ = g, b_ = b; }
  void GetColor(uint8_t* r, uint8_t* g, uint8_t* b) const { *r = r_, *g = g_, *b = b_; }
  void SetTextureRect(const Rect& r) { rect_ = r; }
  Rect GetTextureRect() const { return rect_; }
  Vec2 GetContentSize() const { return {rect_.w, rect_.h}; }
  void SetShaderProgram(ShaderProgram* p) { program_ = p; }
  ShaderProgram* GetShaderProgram() const { return program_; }
  void SetCameraEye(float x, float y, float z) { eye_[0] = x, eye_[1] = y, eye_[2] = z; }
  void GetCameraEye(float* x, float* y, float* z) const;
  Texture* GetTexture() const { return tex_; }
  void Render();

  // A part of the texture rectangle, in texels from its top-left corner,
  // drawn as a quad of its own: opaque parts without blending, wholly
  // transparent parts not at all.
  struct Piece {
    int16_t x0, y0, x1, y1;
    bool opaque;
  };

 private:
  Sprite() = default;
  ~Sprite();
  const Piece* PiecesFor(const Rect& r, int* count);
  void Cut(const Rect& r, std::vector<Piece>* out);
  struct PieceCache {
    Rect rect{-1, -1, -1, -1};
    bool ready = false;
    const uint8_t* cells = nullptr;
    std::vector<Piece> pieces;
  };
  PieceCache base_, other_;  // the sprite's own rectangle, and the last crop
  Texture* tex_ = nullptr;
  Rect rect_;
  float ax_ = 0.5f, ay_ = 0.5f, x_ = 0, y_ = 0, rot_ = 0, sx_ = 1, sy_ = 1;
  bool flipX_ = false, flipY_ = false;
  uint8_t opacity_ = 255, r_ = 255, g_ = 255, b_ = 255;
  ShaderProgram* program_ = nullptr;
  float eye_[3] = {0, 0, 0};
  int refs_ = 1;
};

// Whether the default font loaded. When it did not (missing, or a file that
// fails the checks of its tables) labels measure and draw nothing, and `why`
// says what was wrong.
bool DefaultFontReady(std::string* why = nullptr);

// A one-line text node drawn from a glyph atlas of the default font; no
// texture is created per string. Implemented with the media layer.
class Label {
 public:
  static Label* Create();
  ~Label();
  void SetString(const char* utf8);
  void SetFontSize(float size);
  void SetColor(uint8_t r, uint8_t g, uint8_t b) { r_ = r, g_ = g, b_ = b; }
  void SetOpacity(uint8_t a) { opacity_ = a; }
  void SetAnchor(float ax, float ay) { ax_ = ax, ay_ = ay; }
  void SetPosition(float x, float y) { x_ = x, y_ = y; }
  Vec2 GetContentSize() const { return size_; }  // measured, design pixels
  void Render();

 private:
  Label() = default;
  std::string text_;
  float fontSize_ = 16;
  Vec2 size_;
  uint8_t r_ = 255, g_ = 255, b_ = 255, opacity_ = 255;
  float ax_ = 0, ay_ = 0, x_ = 0, y_ = 0;
  // The string's laid-out glyphs live in a cache shared by all labels, keyed
  // by text and pixel size: a string drawn every frame is looked up once.
  int slot_ = -1;         // cache slot of the last lookup
  unsigned slotUse_ = 0;  // that slot's fill count then; differs once reused
  void Measure();
};

// --- Primitives (design pixels, origin bottom left) -----------------------
void DrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
void SetLineWidth(float w);
void DrawPoly(const Vec2* pts, int n, bool closed);      // outline, draw colour
void DrawSolidPoly(const Vec2* pts, int n, Color4B c);
void DrawSolidRect(Vec2 origin, Vec2 dest, Color4B c);
// Scissor in design pixels (origin bottom left), converted to frame pixels.
void ScissorOn(int x, int y, int w, int h);
void ScissorOff();

// --- The renderer / director ----------------------------------------------
struct FrameStats {
  int quads = 0;      // textured quads appended (a sprite may give several)
  int drawCalls = 0;  // device draw calls issued
  int vertices = 0;   // vertices sent to the device
  int culled = 0;     // quads and primitives left out: hidden or off screen
  double pixels = 0;         // frame pixels filled by what was drawn
  double blendedPixels = 0;  // the part of them drawn with blending on
  double redrawn = 0;        // frame pixels redrawn (all of them when drawn whole)
  int skipped = 0;  // 1: the frame's draws were the last frame's, or it was held; not drawn, not to be presented
  int held = 0;     // 1: skipped though it changed (HoldNextFrame)
};

// A part of the frame, in frame pixels with the origin bottom left.
struct FramePart {
  int x = 0, y = 0, w = 0, h = 0;
};
constexpr int kMaxFrameParts = 16;

// Vertices one draw call holds at most (6 per quad).
constexpr int kBatchVertices = 6 * 2048;
// Vertices the frame queues before it must submit what it has.
constexpr int kFrameVertices = 8 * kBatchVertices;

class Renderer {
 public:
  // Takes ownership of the device. Null devices need no GL context.
  static void Init(RenderDevice* device);
  static void Shutdown();
  static bool Ready();
  static RenderDevice* Device();

  static void SetFrameSize(int w, int h);  // window pixels; <= 0 is ignored
  static Vec2 GetFrameSize();
  static void SetDesignResolution(float w, float h, ResolutionPolicy p);
  static Vec2 GetDesignSize();   // after the policy (e.g. 1440 x 720)
  static float ContentScaleFactor();  // frame pixels per design pixel (y axis)
  // Viewport rectangle in frame pixels: always the whole frame; the game
  // keeps its content centred with its own margins.
  static Rect Viewport();
  static void SetClearColor(Color4B c);
  // Blend mode of the following quads: straight alpha (default) or
  // premultiplied colour. A change flushes the batch.
  static void SetBlendPremultiplied(bool on);

  // A frame's draws are queued and submitted at its end (or when something
  // forces it: a texture dying, a read-back, a full queue), so that what a
  // later opaque draw hides completely is never drawn.
  static void BeginFrame();
  static void EndFrame();  // submits, and the device flushes to the GPU
  static void Flush();     // submits what is queued
  // On (the default), a frame whose draws are all the last frame's is not
  // drawn at all (LastFrameStats().skipped: the host presents nothing), and
  // on a device that keeps its frames only the parts of the frame that
  // differ from the last one are redrawn; off, every frame is drawn whole.
  // The pixels are the same either way.
  static void SetPartialRedraw(bool on);
  // The next frame is drawn and presented even if unchanged: the host lost
  // what the window showed (exposed, resized), or reads the frame back
  // from a target that does not keep it.
  static void PresentNextFrame();
  // The next frame is not drawn or presented even if it changed, so that
  // the screen changes less often than the game steps (a host showing idle
  // screens at a lower rate). The frame that follows draws everything that
  // changed since the frame on show. PresentNextFrame wins over it, and a
  // frame that cannot be compared with the one on show is drawn anyway.
  static void HoldNextFrame();
  static FrameStats LastFrameStats();
  // Where the last frame differs from the one before it on the target: no
  // part when it was skipped, the whole frame when it was drawn whole. A
  // host that copies the frame to the screen itself copies only these.
  static int LastFrameParts(FramePart* out, int max);
  static FrameStats CurrentStats();

  // Used by Sprite/Label/primitives: append one textured quad (4 corners in
  // design pixels: bl, br, tr, tl) or untextured triangles. `opaqueTexels`:
  // every texel the quad samples is opaque.
  static void AddQuad(Texture* tex, ShaderProgram* prog, const Vertex quad[4],
                      bool opaqueTexels = false);
  static void AddTriangles(const Vertex* v, int n, ShaderProgram* prog);
  static void AddLines(const Vertex* v, int n, bool loop);
  static void SetScissor(bool on, int x, int y, int w, int h);  // design px
  // Every later quad, triangle and scissor box is scaled by `scale` about
  // the origin and shifted by (x, y), in design pixels: one part of the
  // screen drawn smaller elsewhere. (1, 0, 0) is off.
  static void SetView(float scale, float x, float y);
  static bool ReadPixels(std::vector<uint8_t>* rgba, int* w, int* h);
};

// --- Audio ------------------------------------------------------------------
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual void PreloadMusic(const char* path) = 0;
  virtual void PreloadEffect(const char* path) = 0;
  virtual void PlayMusic(const char* path, bool loop) = 0;
  virtual void StopMusic() = 0;
  virtual void PauseMusic() = 0;
  virtual void ResumeMusic() = 0;
  virtual int PlayEffect(const char* path) = 0;  // returns an id, -1 on failure
  virtual void StopEffect(int id) = 0;
  virtual void SetMusicVolume(float v) = 0;  // 0..1
  virtual void SetEffectVolume(float v) = 0;
  virtual bool IsMusicPlaying() const = 0;
};
AudioBackend* Audio();             // never null once SetAudio has run
void SetAudio(AudioBackend* a);    // takes ownership
AudioBackend* CreateMixerAudio();  // SDL2_mixer; null if no audio device
AudioBackend* CreateSilentAudio();

// --- Devices ----------------------------------------------------------------
// GLES2 on the current context (window or offscreen); the caller makes the
// context current before Renderer::Init.
RenderDevice* CreateGles2Device();
// No GPU: counts draw calls and vertices (see media/engine/null_device.h).
RenderDevice* CreateNullDevice();

// A GLES2 context with no window (EGL surfaceless) rendering into a W x H
// RGBA framebuffer object; for screenshots and pixel tests. Create returns
// false, leaving nothing behind, when EGL or the extension is missing.
class OffscreenContext {
 public:
  static constexpr int kMaxSide = 8192;  // pixels a side, at most
  OffscreenContext() = default;
  ~OffscreenContext() { Destroy(); }
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;
  bool Create(int w, int h);
  bool Resize(int w, int h);  // keeps the old target when w or h <= 0
  void Destroy();
  bool MakeCurrent();
  bool Valid() const { return context_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool ReadPixels(std::vector<uint8_t>* rgba);  // rows top first

 private:
  bool Allocate(int w, int h);
  void* display_ = nullptr;
  void* context_ = nullptr;
  uint32_t fbo_ = 0, colour_ = 0;
  bool colourIsTexture_ = false;
  int width_ = 0, height_ = 0;
};

// --- Images -------------------------------------------------------------
// Writes RGBA8 pixels (rows top first) as a PNG; false when it cannot.
bool WritePng(const char* path, int w, int h, const uint8_t* rgba);

// --- Files --------------------------------------------------------------
void SetAssetRoot(const std::string& dir);
const std::string& AssetRoot();
void SetWritablePath(const std::string& dir);  // created when missing
const std::string& WritablePath();             // ends with '/'
std::string FullPathForAsset(const char* name);
// Opens `path` for reading when it is a regular file, never blocking on a
// FIFO or device put in its place: a descriptor, or -1 with errno set,
// EINVAL standing for "not a regular file". Every reader of a file from
// outside the program goes through this (or the readers below, which do).
int OpenRegularFile(const std::string& path);
// Whether `path` is a regular file of at most `cap` bytes; `why` (when
// given) says what it is instead. For files a library opens itself.
bool IsRegularFileUpTo(const std::string& path, uint64_t cap, std::string* why = nullptr);
// Whole file; false (and out empty) when absent, unreadable, not a regular
// file or larger than kMaxAssetBytes. `notice` logs the missing file.
constexpr size_t kMaxAssetBytes = size_t(64) << 20;
bool ReadAsset(const char* name, std::vector<uint8_t>* out, bool notice = false);
bool AssetExists(const char* name);

// Creates `dir` and its missing parents; true when it is a directory then.
bool MakeDirs(const std::string& dir);

// Reads at most `cap` bytes of the regular file `path` into `buf`: `*size`
// gets the bytes read, `*longer` whether the file holds more, and `why` (when
// given) what failed. A FIFO or device put in a file's place is refused
// without blocking; only a path that does not exist reads as kMissing.
enum class ReadStatus { kRead, kMissing, kUnreadable };
ReadStatus ReadFileUpTo(const std::string& path, uint8_t* buf, size_t cap, size_t* size,
                        bool* longer, std::string* why = nullptr);

// Replaces the file `path` with `size` bytes so that a crash at any moment
// leaves the old file or the new one, whole: the bytes go to a temporary file
// of a unique name beside it (created exclusively, never through a link),
// are flushed, renamed over `path`, and the directory is flushed. A missing
// directory is created. On failure `why` says what failed and the old file
// is untouched, except when only the last flush of the directory failed: the
// new file is in place then, but might not survive a power loss.
bool WriteFileAtomic(const std::string& path, const uint8_t* data, size_t size,
                     std::string* why = nullptr);
// Removes the file `path` (a missing one is fine) and flushes its directory.
bool RemoveFile(const std::string& path, std::string* why = nullptr);
// Removes the temporary files that WriteFileAtomic left beside `dir`/`name`
// when a process died mid-write; those of running processes are left alone.
// Returns how many were removed.
int RemoveStaleTemporaries(const std::string& dir, const char* name);

// The durability steps of WriteFileAtomic and RemoveFile.
enum class FlushStep { kSyncFile, kRename, kSyncDirectory, kDone };
// Called before each step with the path it concerns, and with kDone once a
// file is in place or removed: a browser host persists its file store there,
// an Android host tells its backup service; tests stop the process at a
// chosen step. Null (the default) for none.
using FlushHook = void (*)(FlushStep step, const char* path);
void SetFlushHook(FlushHook hook);

// --- Debug log -----------------------------------------------------------
void Log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void SetLogEnabled(bool on);

}  // namespace engine
