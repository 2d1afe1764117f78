// CAnimation: the ".mot" reader (counts beyond the fixed limits are read
// past but not stored), the block timing of Process and the part drawing of
// Draw through g_Grp's one-shot rotation state and sprite members.
#include "media/animation.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "media/graphics.h"
#include "util/data_file_ctrl.h"

namespace {

constexpr int kMotionSheetBase = 59;  // sprite / 1000 + 59 = sheet slot
constexpr int kSlowMotion = 2;        // the motion whose blocks get no extra updates

struct MotReader {
  DataFileCtrl file;
  bool AtEnd() const { return file.Position() >= file.Size(); }
  int S16() { return static_cast<int16_t>(file.ReadShort()); }
};

// Reads one frame record; stores it into `out` when the block exists.
// Reading stops at the end of the file: what follows would all be zeros,
// which the cleared block already holds.
void ReadFrame(MotReader& r, _MOTIONBLOCK* out) {
  if (out) std::memset(out, 0, sizeof *out);
  const int parts = r.S16();
  if (out) out->partCount = parts < 0 ? 0 : parts > kBlockParts ? kBlockParts : parts;
  int next = r.S16();  // the first part's sprite, or dx without parts
  for (int p = 0; p < parts && !r.AtEnd(); ++p) {
    _MOTIONPART tmp = {};
    tmp.sprite = static_cast<int16_t>(next);
    tmp.x = static_cast<int16_t>(r.S16());
    tmp.y = static_cast<int16_t>(r.S16());
    tmp.pivotX = static_cast<int16_t>(r.S16());
    tmp.pivotY = static_cast<int16_t>(r.S16());
    tmp.angle = static_cast<int16_t>(r.S16());
    tmp.hidden = static_cast<int16_t>(r.S16());
    const int n = r.S16();
    tmp.listCount = static_cast<int16_t>(n < 0 ? 0 : n > kPartListValues ? kPartListValues : n);
    for (int k = 0; k < n && !r.AtEnd(); ++k) {
      const int v = r.S16();
      if (k < kPartListValues) tmp.list[k] = static_cast<int16_t>(v);
    }
    tmp.reserved[0] = static_cast<int16_t>(r.S16());
    tmp.reserved[1] = static_cast<int16_t>(r.S16());
    tmp.scaleX = static_cast<int16_t>(r.S16());
    tmp.scaleY = static_cast<int16_t>(r.S16());
    tmp.fade = static_cast<int16_t>(r.S16());
    tmp.reserved32 = r.file.ReadInt();
    for (int16_t& v : tmp.values) v = static_cast<int16_t>(r.S16());
    next = r.S16();  // the next part's sprite, or dx after the last part
    if (out && p < kBlockParts) out->parts[p] = tmp;
  }
  if (!out) {
    for (int i = 0; i < 5; ++i) r.S16();
    return;
  }
  out->dx = static_cast<int16_t>(next);
  out->dy = static_cast<int16_t>(r.S16());
  for (int16_t& v : out->reserved) v = static_cast<int16_t>(r.S16());
  out->duration = static_cast<int16_t>(r.S16());
}

}  // namespace

static_assert(std::is_trivial<_MOTIONDATA>::value, "motions are made by calloc");

CAnimation::CAnimation() = default;

CAnimation::~CAnimation() {
  for (_MOTIONDATA*& m : motions_) {
    std::free(m);
    m = nullptr;
  }
}

void CAnimation::Load(int motion, const char* name) {
  if (motion < 0 || motion >= kMotions || !name) return;
  // A motion's storage is made on its first load (only a few of the 50 are
  // used) and re-used after that; nothing is allocated while playing.
  // Zeroed by calloc, which leaves the pages a motion never writes
  // untouched (a motion fills a few of its hundred blocks: the rest of the
  // megabyte then costs no memory); a reload clears what it held.
  if (!motions_[motion]) {
    motions_[motion] = static_cast<_MOTIONDATA*>(std::calloc(1, sizeof(_MOTIONDATA)));
    if (!motions_[motion]) return;
  } else {
    std::memset(motions_[motion], 0, sizeof(_MOTIONDATA));
  }
  _MOTIONDATA& m = *motions_[motion];

  char path[256];
  if (std::snprintf(path, sizeof path, "%s.mot", name) >= static_cast<int>(sizeof path)) return;
  MotReader r;
  if (!r.file.Open(path)) return;
  const int actions = r.S16();
  for (int a = 0; a < actions && !r.AtEnd(); ++a) {
    const int start = r.S16();
    const int last = r.S16();
    if (start >= 0 && start < kMotionBlocks) {
      // The player steps up to this index, so it must stay inside the blocks.
      const int cap = kMotionBlocks - 1 - start;
      m.lastFrame[start] = static_cast<int16_t>(last > cap ? cap : last);
    }
    for (int i = 0; i <= last && !r.AtEnd(); ++i) {
      const int b = start + i;
      ReadFrame(r, b >= 0 && b < kMotionBlocks ? &m.blocks[b] : nullptr);
    }
  }
}

const _MOTIONDATA* CAnimation::GetMotion(int motion) const {
  return motion >= 0 && motion < kMotions ? motions_[motion] : nullptr;
}

void CAnimation::StartAni(int motion, int x, int y) {
  motion_ = motion;
  x_ = x;
  y_ = y;
  block_ = 0;
  timer_ = 0;
  changed_ = true;
}

const _MOTIONBLOCK* CAnimation::CurrentBlock() const {
  const _MOTIONDATA* m = GetMotion(motion_);
  if (!m || block_ < 0 || block_ >= kMotionBlocks) return nullptr;
  return &m->blocks[block_];
}

int CAnimation::Process() {
  const _MOTIONBLOCK* b = CurrentBlock();
  if (!b) return 0;
  if (!changed_) ++timer_;
  x_ += b->dx;
  y_ += b->dy;
  changed_ = false;
  const int limit = b->duration + (motion_ == kSlowMotion ? 0 : 2);
  if (limit >= timer_) return 0;
  changed_ = true;
  timer_ = 0;
  if (block_ < motions_[motion_]->lastFrame[0]) {
    ++block_;
    return 0;
  }
  block_ = 0;
  return 1;
}

void CAnimation::Draw() {
  const _MOTIONBLOCK* b = CurrentBlock();
  if (!b || !g_Grp) return;
  for (int i = 0; i < b->partCount; ++i) {
    const _MOTIONPART& p = b->parts[i];
    if (p.hidden == 1 || p.values[13] == 1) continue;
    if (p.pivotX != 0) g_Grp->rotatePivotX = -p.pivotX;
    if (p.pivotY != 0) g_Grp->rotatePivotY = -p.pivotY;
    g_Grp->rotateAngle = p.angle;
    const int slot = p.sprite / 1000 + kMotionSheetBase;
    const int frame = p.sprite % 1000;
    const float x = static_cast<float>(x_ + p.x), y = static_cast<float>(y_ + p.y);
    if (p.fade == 0 && p.scaleX == 0 && p.scaleY == 0)
      g_Grp->SpriteBlt(slot, frame, x, y, 0);
    else
      g_Grp->SpriteBlt3(slot, frame, x, y, p.scaleX / 10.0f + 1, p.scaleY / 10.0f + 1, 255 - p.fade,
                        0, 0, 0);
    g_Grp->rotateAngle = 0;
  }
}
