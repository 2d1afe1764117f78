// Untextured primitives: filled polygons and rectangles and outlines, all
// appended to the batch under the solid program. Outlines are drawn as thin
// quads, since many GLES2 drivers only support lines one pixel wide.
#include <cmath>

#include "media/engine/engine.h"

namespace engine {
namespace {

Color4B g_drawColor;
float g_lineWidth = 1;  // frame pixels, like glLineWidth

constexpr int kChunkTriangles = 64;

Vertex V(float x, float y, Color4B c) { return {x, y, 0, 0, c.r, c.g, c.b, c.a}; }

// One segment as a quad of the line width, extended by half the width at
// both ends so that the corners of a closed outline are filled.
void Segment(Vec2 a, Vec2 b, Color4B c, Vertex* out) {
  const float sx = Renderer::Viewport().w / Renderer::GetDesignSize().x;
  const float sy = Renderer::Viewport().h / Renderer::GetDesignSize().y;
  // Work in frame pixels so the width is the same in both directions.
  const float ax = a.x * sx, ay = a.y * sy, bx = b.x * sx, by = b.y * sy;
  float dx = bx - ax, dy = by - ay;
  const float len = std::sqrt(dx * dx + dy * dy);
  const float half = g_lineWidth * 0.5f;
  if (len > 0) {
    dx = dx / len * half, dy = dy / len * half;
  } else {
    dx = half, dy = 0;  // a dot
  }
  const float nx = -dy, ny = dx;
  const float px[4] = {ax - dx - nx, bx + dx - nx, bx + dx + nx, ax - dx + nx};
  const float py[4] = {ay - dy - ny, by + dy - ny, by + dy + ny, ay - dy + ny};
  Vertex q[4];
  for (int i = 0; i < 4; ++i) q[i] = V(px[i] / sx, py[i] / sy, c);
  out[0] = q[0], out[1] = q[1], out[2] = q[2];
  out[3] = q[0], out[4] = q[2], out[5] = q[3];
}

}  // namespace

void DrawColor4B(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { g_drawColor = {r, g, b, a}; }

void SetLineWidth(float w) { g_lineWidth = w > 0 && std::isfinite(w) ? w : 1; }

void Renderer::AddLines(const Vertex* v, int n, bool loop) {
  if (!v || n < 2) return;
  const int segments = loop ? n : n - 1;
  Vertex buf[kChunkTriangles * 3];
  int used = 0;
  for (int i = 0; i < segments; ++i) {
    const Vertex& a = v[i];
    const Vertex& b = v[(i + 1) % n];
    Segment({a.x, a.y}, {b.x, b.y}, {a.r, a.g, a.b, a.a}, buf + used);
    used += 6;
    if (used + 6 > kChunkTriangles * 3) {
      AddTriangles(buf, used, ShaderProgram::Solid());
      used = 0;
    }
  }
  if (used) AddTriangles(buf, used, ShaderProgram::Solid());
}

void DrawPoly(const Vec2* pts, int n, bool closed) {
  if (!pts || n < 2) return;
  Vertex buf[kChunkTriangles * 3];
  int used = 0;
  const int segments = closed ? n : n - 1;
  for (int i = 0; i < segments; ++i) {
    Segment(pts[i], pts[(i + 1) % n], g_drawColor, buf + used);
    used += 6;
    if (used + 6 > kChunkTriangles * 3) {
      Renderer::AddTriangles(buf, used, ShaderProgram::Solid());
      used = 0;
    }
  }
  if (used) Renderer::AddTriangles(buf, used, ShaderProgram::Solid());
}

// A triangle fan: right for the convex polygons the game draws.
void DrawSolidPoly(const Vec2* pts, int n, Color4B c) {
  if (!pts || n < 3) return;
  Vertex buf[kChunkTriangles * 3];
  int used = 0;
  for (int i = 1; i + 1 < n; ++i) {
    buf[used++] = V(pts[0].x, pts[0].y, c);
    buf[used++] = V(pts[i].x, pts[i].y, c);
    buf[used++] = V(pts[i + 1].x, pts[i + 1].y, c);
    if (used == kChunkTriangles * 3) {
      Renderer::AddTriangles(buf, used, ShaderProgram::Solid());
      used = 0;
    }
  }
  if (used) Renderer::AddTriangles(buf, used, ShaderProgram::Solid());
}

void DrawSolidRect(Vec2 origin, Vec2 dest, Color4B c) {
  const Vec2 pts[4] = {origin, {dest.x, origin.y}, dest, {origin.x, dest.y}};
  DrawSolidPoly(pts, 4, c);
}

void ScissorOn(int x, int y, int w, int h) { Renderer::SetScissor(true, x, y, w, h); }
void ScissorOff() { Renderer::SetScissor(false, 0, 0, 0, 0); }

}  // namespace engine
