// CUICtrl scrolling and motion: sling drags with inertial flings and the
// pull-back at the bounds, animated scrolls to a target, and the motion
// record that flies a control along a path of stepped straight segments.
#include <algorithm>
#include <cmath>

#include "ui/ui_ctrl.h"

namespace {

constexpr float kTargetSpeed = 50;
// A release this many Process frames after the last move still flings. The
// window is counted in frames, not milliseconds, so a flick flings whatever
// the touch batching of the host.
constexpr int kFlingWindowFrames = 2;

int Axis(int axis) { return axis == kUIAxisX ? 0 : 1; }

// Position bounds: the content moves up (or left) by at most max and stops
// min short of its rest position.
void Bounds(const _SLINGDATA& r, int a, float* lo, float* hi) {
  *lo = -r.maxPos[a];
  *hi = std::max(*lo, -r.minPos[a]);
}

}  // namespace

_SLINGDATA* CUICtrl::SlingOf(int id) {
  _UICTRLSLOT* s = Find(id);
  if (!s || s->kind != kUIKindSling || s->sling < 0 || s->sling >= kUISlingRecords) return nullptr;
  return &slings[s->sling];
}

const _SLINGDATA* CUICtrl::SlingOf(int id) const { return const_cast<CUICtrl*>(this)->SlingOf(id); }

// --- Setters ----------------------------------------------------------------

void CUICtrl::SetSlingDir(int id, int axis) {
  if (_SLINGDATA* r = SlingOf(id)) r->axis = Axis(axis);
}

void CUICtrl::SetSlingMax(int id, int axis, float value) {
  if (_SLINGDATA* r = SlingOf(id)) r->maxPos[Axis(axis)] = std::max(0.0f, value);
}

void CUICtrl::SetSlingMin(int id, int axis, float value) {
  if (_SLINGDATA* r = SlingOf(id)) r->minPos[Axis(axis)] = value;
}

void CUICtrl::SetSlingPos(int id, int axis, float value) {
  _SLINGDATA* r = SlingOf(id);
  if (!r) return;
  const int a = Axis(axis);
  r->pos[a] = value;
  if (a == 1) r->startPos[a] = value;
  if (a == r->axis) r->flingDir = -1, r->flingSpeed = 0;
}

float CUICtrl::GetSlingPos(int id, int axis) const {
  const _SLINGDATA* r = SlingOf(id);
  return r ? r->pos[Axis(axis)] : -1000.0f;
}

void CUICtrl::SetSlingEdgeSet(int id, int axis, float value) {
  if (_SLINGDATA* r = SlingOf(id)) r->edge[Axis(axis)] = value;
}

void CUICtrl::SetSlingAccelSpeed(int id, float value) {
  if (_SLINGDATA* r = SlingOf(id)) r->accel = value;
}

void CUICtrl::SetSlingReduceSpeed(int id, float value) {
  if (_SLINGDATA* r = SlingOf(id)) r->reduce = value;
}

void CUICtrl::SetSlingMaxSpeed(int id, float value) {
  if (_SLINGDATA* r = SlingOf(id)) r->maxSpeed = value;
}

void CUICtrl::SetSlingNextPos(int id, float target, int flag) {
  _SLINGDATA* r = SlingOf(id);
  if (!r) return;
  r->target = target;
  r->targetFlag = flag;
  r->flingDir = -1;
  r->flingSpeed = kTargetSpeed;
}

// --- Drag -------------------------------------------------------------------

int CUICtrl::SlingTouch(_UICTRLSLOT& s, Phase phase, int x, int y, Form form, int touch) {
  if (s.sling < 0 || s.sling >= kUISlingRecords) return 0;
  _SLINGDATA& r = slings[s.sling];
  const int a = r.axis;
  const int pt[2] = {x, y};
  if (phase == kPhaseIn) {
    if (r.dragging) return 0;
    if (!(x > s.x && x < s.x + s.w && y > s.y && y < s.y + s.h)) return 0;
    r.startPos[0] = r.pos[0], r.startPos[1] = r.pos[1];
    for (int i = 0; i < 2; ++i) r.startPt[i] = r.prevPt[i] = r.lastPt[i] = pt[i];
    r.dragging = 1;
    r.dragTouch = form == kFormTouch ? touch : -1;
    r.flingDir = -1;
    r.flingSpeed = 0;
    r.target = kUISlingNoTarget;  // a finger stops an animated scroll
    r.lastMoveFrame = frameCount;
    return 1;
  }
  if (!r.dragging || (form == kFormTouch && r.dragTouch != touch)) return 0;
  if (phase == kPhaseMove) {
    for (int i = 0; i < 2; ++i) r.prevPt[i] = r.lastPt[i], r.lastPt[i] = pt[i];
    float lo, hi;
    Bounds(r, a, &lo, &hi);
    const float p = r.startPos[a] + static_cast<float>(pt[a] - r.startPt[a]);
    r.pos[a] = std::max(lo - r.edge[a], std::min(hi + r.edge[a], p));
    r.lastMoveFrame = frameCount;
    return 1;
  }
  // Release.
  r.dragging = 0;
  r.dragTouch = -1;
  if (frameCount - r.lastMoveFrame <= kFlingWindowFrames) {
    const int step = r.lastPt[a] - r.prevPt[a];
    if (step != 0) {
      r.flingDir = a == 1 ? (step < 0 ? 2 : 3) : (step < 0 ? 4 : 5);
      r.flingSpeed = std::min(static_cast<float>(std::abs(step)) * r.accel, r.maxSpeed);
      if (r.flingSpeed <= 0) r.flingDir = -1, r.flingSpeed = 0;
    }
  }
  return 1;
}

// --- Per frame --------------------------------------------------------------

void CUICtrl::Sling_Proc(int slot) {
  _UICTRLSLOT& s = slots[slot];
  if (s.sling < 0 || s.sling >= kUISlingRecords) return;
  _SLINGDATA& r = slings[s.sling];
  const int a = r.axis;
  float lo, hi;
  Bounds(r, a, &lo, &hi);
  float& p = r.pos[a];

  if (r.target != kUISlingNoTarget) {
    const float d = r.target - p;
    const float speed = r.flingSpeed > 0 ? r.flingSpeed : kTargetSpeed;
    if (std::fabs(d) <= speed) {
      p = r.target;
      r.target = kUISlingNoTarget;
      r.targetFlag = 0;
      r.flingSpeed = 0;
    } else {
      p += d > 0 ? speed : -speed;
    }
    return;
  }
  if (r.flingDir != -1) {
    const float sign = (r.flingDir == 2 || r.flingDir == 4) ? -1.0f : 1.0f;
    p += sign * r.flingSpeed;
    r.flingSpeed -= r.reduce;
    if (p <= lo || p >= hi) {
      p = std::max(lo, std::min(hi, p));
      r.flingDir = -1;
      r.flingSpeed = 0;
    } else if (r.flingSpeed <= 0) {
      r.flingDir = -1;
      r.flingSpeed = 0;
    }
    return;
  }
  if (!r.dragging && (p < lo || p > hi)) {
    // Ease back from the edge allowance: half the way per frame, then snap.
    const float bound = p < lo ? lo : hi;
    p += (bound - p) / 2;
    if (std::fabs(bound - p) < 1) p = bound;
  }
}

// --- Motion -----------------------------------------------------------------

void CUICtrl::StartMove(int id, int x, int y, const int* targetsX, const int* targetsY,
                        const int* steps, int count) {
  count = std::max(0, std::min(count, kUIMovePoints));
  if (count > 0 && (!targetsX || !targetsY)) count = 0;
  move.id = id;
  move.finished = count == 0 ? 1 : 0;
  move.count = count;
  move.index = 0;
  move.curX = static_cast<float>(x), move.curY = static_cast<float>(y);
  for (int i = 0; i < count; ++i) {
    move.targetX[i] = targetsX[i];
    move.targetY[i] = targetsY[i];
    move.step[i] = steps ? std::max(0, steps[i]) : 0;
  }
  move.play = move.length = move.ready = 0;
}

void CUICtrl::CreateMovePoint(int id, int x, int y, const int* targetsX, const int* targetsY,
                              const int* steps, int count) {
  // One record. A path for this id is never restarted here (screens call this
  // every frame while they fly a control in; ReMovePoint restarts), and a path
  // still running for another id keeps the record.
  if (move.id != -1 && (move.id == id || !move.finished)) return;
  StartMove(id, x, y, targetsX, targetsY, steps, count);
}

void CUICtrl::ReMovePoint(int id, int x, int y, const int* targetsX, const int* targetsY,
                          const int* steps, int count) {
  if (move.id != id || id == -1) return;
  StartMove(id, x, y, targetsX, targetsY, steps, count);
}

Point2D CUICtrl::GetMovePoint(int id) const {
  if (move.id == -1 || move.id != id) return {-1000, -1000};
  return {move.curX, move.curY};
}

int CUICtrl::GetMoveState(int id) const {
  return move.id != -1 && move.id == id ? move.finished : -1;
}

void CUICtrl::DestroyMovePoint(int id) {
  if (move.id == -1 || move.id != id) return;
  move.id = -1;
  move.finished = -1;
  move.count = move.index = move.play = move.length = move.ready = 0;
}

void CUICtrl::MovePointProcess() {
  if (move.id == -1 || move.finished) return;
  if (!move.ready) {
    const int i = move.index;
    const int x0 = static_cast<int>(move.curX), y0 = static_cast<int>(move.curY);
    const int x1 = move.targetX[i], y1 = move.targetY[i];
    // Room is kept for the end point, which the stepped walk may stop short of.
    int n = CUtil::PointMoveBounded(move.path, kUIMovePathMax - 1, x0, y0, x1, y1, move.step[i],
                                    false);
    n = std::max(0, n);
    if (n == 0 || move.path[n - 1].x != x1 || move.path[n - 1].y != y1)
      move.path[n++] = {static_cast<float>(x1), static_cast<float>(y1)};
    move.length = n;
    // The first point is where the control already is: start one further so
    // no frame stands still at a corner.
    move.play = n > 1 ? 1 : 0;
    move.ready = 1;
  }
  const Point2D p = move.path[move.play++];
  move.curX = p.x, move.curY = p.y;
  if (move.play >= move.length) {
    move.ready = 0;
    if (++move.index >= move.count) move.finished = 1;
  }
  if (_UICTRLSLOT* s = Find(move.id)) s->x = move.curX, s->y = move.curY;
}
