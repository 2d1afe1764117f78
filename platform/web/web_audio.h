// The browser's audio backend (Web Audio, mp3 decoded by the browser).
#pragma once

#include "media/engine/engine.h"

engine::AudioBackend* CreateWebAudio();
