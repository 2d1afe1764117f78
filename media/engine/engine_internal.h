// Bookkeeping shared by the engine's own files: the renderer tracks every
// live texture and program so a device shutdown can invalidate them and a
// texture dying mid-batch is drawn before its handle goes.
#pragma once
#include "media/engine/engine.h"

namespace engine {
namespace internal {

void RegisterTexture(Texture* t);
void UnregisterTexture(Texture* t);  // flushes first if the batch uses it
void RegisterProgram(ShaderProgram* p);
enum { kBuiltinDefault, kBuiltinSolid, kBuiltinPlain };
ShaderProgram* BuiltinProgram(int which);  // null before the first Init

// Decodes a PNG held in memory to RGBA8 (rows top first); false on any
// error or an image larger than kMaxTextureSide on a side.
constexpr int kMaxTextureSide = 8192;
// Fills a texture handed out empty with its decoded image (null: it stays
// empty and draws nothing).
void FillTexture(Texture* t, DecodedImage* image);

bool DecodePng(const std::vector<uint8_t>& file, int* w, int* h, std::vector<uint8_t>* rgba);

// Whether a TrueType font holds, within its bytes, everything stb_truetype
// reads while measuring and rasterising it; `why` says what is wrong.
bool CheckTrueType(const uint8_t* data, size_t size, std::string* why);
// Forgets the default font, so the next label loads it again.
void ReloadDefaultFont();

}  // namespace internal
}  // namespace engine
