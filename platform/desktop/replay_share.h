// The desktop's SHARE on the replay screen: the replay file is copied, under
// a readable name, into a folder the player can find and send it from (the
// documents folder's "Sixfold replays", else the data directory's shared/).
#pragma once
#include <string>

// Where shared replays go: `documents` (XDG_DOCUMENTS_DIR, may be null or
// empty) or else `home`/Documents when that is a directory, each with
// "Sixfold replays/" under it; else `dataDir`/shared/.
std::string ReplayShareFolder(const char* documents, const char* home, const std::string& dataDir);

// Copies the replay `path` into `folder` as `name` (a file name: one with a
// path part is refused), or as "name 2" and so on when that is taken,
// atomically. True with the path written in *where; false with why, and
// nothing left behind in the folder.
bool CopyReplayTo(const std::string& path, const std::string& folder, const std::string& name,
                  std::string* where);

// The hook the desktop host installs (AppSetReplayShare).
bool DesktopShareReplay(const std::string& path, std::string* where);
