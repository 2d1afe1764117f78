// The media singletons and the single-image table. All start empty; the frame
// creates the objects at start-up and the processes fill g_Image.
#include "media/animation.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media/sound.h"

Graphics* g_Grp = nullptr;
engine::Sprite* g_Image[kImageCount] = {};
Font* g_Font = nullptr;
Sound* g_Sound = nullptr;
CAnimation* g_AniMation = nullptr;
