// The Android host's steps in plain C++ over the host API. The JNI exports
// of HostRenderer and HostActivity forward to these and to app/application.h.
#pragma once

// HostRenderer.nativeInit: the GL surface was created. The first time the
// GLES2 device and audio are set up and the game starts; false when it
// cannot. A later call (the context was re-created) starts nothing again.
bool AndroidSurfaceCreated(int width, int height);
