// The desktop's replay sharing: the folder, a free name in it and the copy,
// through the engine's atomic writer.
#include "platform/desktop/replay_share.h"

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/application.h"
#include "media/engine/engine.h"

namespace {

// Replays are small; a larger file is no replay of this game.
constexpr size_t kMaxShareBytes = size_t(4) << 20;
// Counts the plain name too: candidates run from "game.rpl" through "game 2.rpl" to "game 99.rpl",
// and the copy fails when all of them are taken.
constexpr int kMaxNameTries = 99;
constexpr const char* kFolderName = "Sixfold replays/";

// stat follows links, so a link to a directory counts as one.
bool IsDirectory(const std::string& p) {
  struct stat st;
  return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// An empty path stays empty, since a slash alone would name the root.
std::string WithSlash(std::string p) {
  if (!p.empty() && p.back() != '/') p += '/';
  return p;
}

// lstat does not follow links, so even a dangling link counts as a taken name.
bool Exists(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

}  // namespace

std::string ReplayShareFolder(const char* documents, const char* home, const std::string& dataDir) {
  // Only an absolute path is accepted, and unlike the home case it need not exist yet, because
  // CopyReplayTo creates the folder.
  if (documents && documents[0] == '/') return WithSlash(documents) + kFolderName;
  if (home && home[0] == '/' && IsDirectory(WithSlash(home) + "Documents"))
    return WithSlash(home) + "Documents/" + kFolderName;
  return WithSlash(dataDir) + "shared/";
}

bool CopyReplayTo(const std::string& path, const std::string& folder, const std::string& name,
                  std::string* where) {
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
    *where = "Cannot save the replay: no file name for it";
    return false;
  }
  // The whole file is read before the folder is touched, so an unreadable or oversized replay
  // creates no directory. One past 4 MiB is refused, not cut short.
  std::vector<uint8_t> buf(kMaxShareBytes);
  size_t size = 0;
  bool longer = false;
  std::string why;
  if (engine::ReadFileUpTo(path, buf.data(), buf.size(), &size, &longer, &why) != engine::ReadStatus::kRead ||
      longer) {
    *where = "Cannot read the replay" + (why.empty() ? std::string() : ": " + why);
    return false;
  }
  if (!engine::MakeDirs(folder)) {
    *where = "Cannot save the replay: cannot create " + folder;
    return false;
  }
  // A name already there is another shared replay: the next free one.
  const std::string dot = ".rpl";
  // The number goes before the extension: "game.rpl" gives the stem "game" and then "game 2.rpl".
  // The strict comparison keeps a bare ".rpl" from having an empty stem.
  const bool hasExt = name.size() > dot.size() && name.compare(name.size() - dot.size(), dot.size(), dot) == 0;
  const std::string stem = hasExt ? name.substr(0, name.size() - dot.size()) : name;
  std::string target = WithSlash(folder) + name;
  for (int n = 2; Exists(target); ++n) {
    if (n > kMaxNameTries) {
      *where = "Cannot save the replay: too many of that name in " + folder;
      return false;
    }
    target = WithSlash(folder) + stem + " " + std::to_string(n) + (hasExt ? dot : "");
  }
  if (!engine::WriteFileAtomic(target, buf.data(), size, &why)) {
    *where = "Cannot save the replay: " + why;
    return false;
  }
  *where = "Saved to " + target;
  return true;
}

bool DesktopShareReplay(const std::string& path, std::string* where) {
  const std::string name = AppReplayShareName(path, static_cast<long long>(time(nullptr)));
  if (name.empty()) {
    *where = "Cannot read the replay";
    return false;
  }
  const std::string folder = ReplayShareFolder(getenv("XDG_DOCUMENTS_DIR"), getenv("HOME"), engine::WritablePath());
  if (CopyReplayTo(path, folder, name, where)) return true;
  // The documents folder refused: the data directory is ours to write.
  const std::string fallback = WithSlash(engine::WritablePath()) + "shared/";
  // Both paths are built the same way, so equal strings mean the data directory has just failed
  // and a retry would be pointless.
  if (folder == fallback) return false;
  // The second attempt overwrites *where, so the first reason is kept and reported if both folders
  // fail.
  std::string first = *where;
  if (CopyReplayTo(path, fallback, name, where)) return true;
  *where = first;
  return false;
}
