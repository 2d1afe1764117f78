// The player's record meets its files: the profile's saver writes through
// the save manager, and trouble the save manager reports becomes the popup
// that tells the player. Installed by the frame at start-up (and by tests).
#pragma once

void InstallRecordHooks();
