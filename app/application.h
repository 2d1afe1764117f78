// The application's entry steps as a host drives them: the start-up step
// once the surface exists, and the background and foreground transitions.
#pragma once

// The engine's frame interval in seconds as start-up sets it. Hosts pace
// their loop themselves (the desktop host runs at 60 frames a second).
extern float g_FrameInterval;

// Surface created: frame size, design resolution, frame interval, then the
// MainFrame with its start-up. False when the frame cannot start.
bool AppStart(int width, int height);
void AppDidEnterBackground();
void AppWillEnterForeground();
