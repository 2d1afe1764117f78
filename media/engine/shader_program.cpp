// Shader programs: linking through the device, name lookups cached, and the
// uniform values kept in the object; the renderer copies them into its queue
// with each run of draws, and a change (counted in epoch_) starts a new run.
#include <cstring>

#include "media/engine/engine.h"
#include "media/engine/engine_internal.h"

namespace engine {

ShaderProgram* ShaderProgram::Create(const char* vs, const char* fs) {
  RenderDevice* d = Renderer::Device();
  if (!d || !vs || !fs) return nullptr;
  ShaderProgram* p = new ShaderProgram();
  p->handle_ = d->CreateProgram(vs, fs);
  internal::RegisterProgram(p);
  return p;
}

ShaderProgram* ShaderProgram::Default() { return internal::BuiltinProgram(internal::kBuiltinDefault); }
ShaderProgram* ShaderProgram::Solid() { return internal::BuiltinProgram(internal::kBuiltinSolid); }
ShaderProgram* ShaderProgram::Plain() { return internal::BuiltinProgram(internal::kBuiltinPlain); }

int ShaderProgram::GetUniformLocation(const char* name) {
  if (!name || !handle_ || !Renderer::Device()) return -1;
  for (const Location& l : locations_)
    if (l.name == name) return l.loc;
  const int loc = Renderer::Device()->GetUniformLocation(handle_, name);
  locations_.push_back({name, loc});
  return loc;
}

void ShaderProgram::SetUniformInt(int loc, int v) {
  if (loc < 0) return;  // GL ignores location -1; so do we
  for (Uniform& u : uniforms_) {
    if (u.loc != loc) continue;
    if (u.isInt && u.i == v) return;  // redundant: keeps the batch going
    ++epoch_;
    u.isInt = true;
    u.i = v;
    return;
  }
  ++epoch_;
  uniforms_.push_back({loc, true, v, {0, 0, 0, 0}});
}

void ShaderProgram::SetUniform4f(int loc, float a, float b, float c, float d) {
  if (loc < 0) return;
  const float f[4] = {a, b, c, d};
  for (Uniform& u : uniforms_) {
    if (u.loc != loc) continue;
    if (!u.isInt && std::memcmp(u.f, f, sizeof f) == 0) return;
    ++epoch_;
    u.isInt = false;
    std::memcpy(u.f, f, sizeof f);
    return;
  }
  ++epoch_;
  Uniform u{loc, false, 0, {a, b, c, d}};
  uniforms_.push_back(u);
}

}  // namespace engine
