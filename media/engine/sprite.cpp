// Sprites: a texture rectangle with node properties, turned into one quad
// of the batch when rendered.
#include <cmath>

#include "media/engine/engine.h"

namespace engine {

Sprite* Sprite::CreateFromFile(const char* path) {
  Texture* tex = Texture::CreateFromFile(path);
  if (!tex) return nullptr;
  Sprite* s = CreateWithTexture(tex, {0, 0, float(tex->Width()), float(tex->Height())});
  tex->Release();  // the sprite holds the only reference now
  return s;
}

Sprite* Sprite::CreateWithTexture(Texture* tex, const Rect& rect) {
  if (!tex) return nullptr;
  Sprite* s = new Sprite();
  tex->Retain();
  s->tex_ = tex;
  s->rect_ = rect;
  return s;
}

void Sprite::Retain() { ++refs_; }

void Sprite::Release() {
  if (--refs_ <= 0) delete this;
}

Sprite::~Sprite() {
  if (tex_) tex_->Release();
}

void Sprite::GetCameraEye(float* x, float* y, float* z) const {
  if (x) *x = eye_[0];
  if (y) *y = eye_[1];
  if (z) *z = eye_[2];
}

void Sprite::Render() {
  if (!tex_ || !Renderer::Ready()) return;
  const float w = rect_.w, h = rect_.h;
  if (!(w > 0) || !(h > 0) || tex_->Width() <= 0 || tex_->Height() <= 0) return;

  // Texture rows are stored top first, so v grows downwards in the image.
  float u0 = rect_.x / tex_->Width(), u1 = (rect_.x + w) / tex_->Width();
  float vTop = rect_.y / tex_->Height(), vBottom = (rect_.y + h) / tex_->Height();
  if (flipX_) std::swap(u0, u1);
  if (flipY_) std::swap(vTop, vBottom);

  // Corners about the anchor, scaled, then turned clockwise on screen
  // (y points up, so clockwise is the negative mathematical sense).
  const float rad = rot_ * 3.14159265358979f / 180.0f;
  const float c = std::cos(rad), s = std::sin(rad);
  const float left = -ax_ * w * sx_, right = (1 - ax_) * w * sx_;
  const float bottom = -ay_ * h * sy_, top = (1 - ay_) * h * sy_;
  const float cx[4] = {left, right, right, left};
  const float cy[4] = {bottom, bottom, top, top};
  const float cu[4] = {u0, u1, u1, u0};
  const float cv[4] = {vBottom, vBottom, vTop, vTop};

  Vertex q[4];
  for (int i = 0; i < 4; ++i) {
    q[i].x = x_ + cx[i] * c + cy[i] * s;
    q[i].y = y_ - cx[i] * s + cy[i] * c;
    q[i].u = cu[i];
    q[i].v = cv[i];
    q[i].r = r_, q[i].g = g_, q[i].b = b_, q[i].a = opacity_;
  }
  Renderer::AddQuad(tex_, program_, q);
}

}  // namespace engine
