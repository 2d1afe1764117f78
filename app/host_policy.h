// The game's answers to the host: paying a reward video, confirming an
// achievement upload, and what the game service is told. The bridge calls
// them through its HostPolicy; the frame installs them at start-up.
#pragma once

void InstallHostPolicy();
