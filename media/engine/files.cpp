// Asset and writable-directory paths, whole-file reads, atomic file
// replacement, and the debug log.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "media/engine/engine.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The browser fetches most assets after the start (platform/web's packs):
// whether `path` is one of those still on its way.
EM_JS(int, sixfold_asset_pending, (const char* path), {
  var a = Module['sixfoldAssets'];
  return a && a.isPending(UTF8ToString(path)) ? 1 : 0;
});
#endif

namespace engine {
namespace {

// Empty means asset names are used as given. SetAssetRoot strips trailing slashes, so
// FullPathForAsset can add a single separator; only a bare "/" keeps its slash.
std::string g_assetRoot;
// Ends in a slash, here and after every SetWritablePath, so a file name can be appended directly.
std::string g_writable = "./";
bool g_logOn = true;
FlushHook g_flushHook = nullptr;

// Temporary files are "<name>.tmp-<pid>-<8 hex digits>".
constexpr const char* kTempInfix = ".tmp-";

bool IsAbsolute(const char* p) { return p[0] == '/'; }

void SetWhy(std::string* why, const std::string& what) {
  if (why) *why = what;
}

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The sync and rename steps are announced just before they are carried out, kDone once the work is
// over. The pointer belongs to the caller's string, so a hook that keeps the path must copy it.
void Step(FlushStep step, const std::string& path) {
  if (g_flushHook) g_flushHook(step, path.c_str());
}

// "a.sav" gives ".", "/a.sav" gives "/" and "/d/a.sav" gives "/d", so the result can always be
// opened as a directory.
std::string DirOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Reads until `cap` bytes or the end; -1 on a read error.
ssize_t ReadFully(int fd, uint8_t* buf, size_t cap) {
  size_t got = 0;
  // read may deliver less than asked, so only a zero return counts as the end. A result below
  // `cap` therefore means the file ended there.
  while (got < cap) {
    ssize_t n = read(fd, buf + got, cap - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

bool WriteFully(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Without progress the loop would never finish, so a zero-byte write is reported as a full
    // disk.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool SyncDirectory(const std::string& dir) {
  Step(FlushStep::kSyncDirectory, dir);
  int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot
  const int saved = errno;
  close(fd);
  errno = saved;  // for the caller's message
  return ok;
}

uint32_t RandomWord() {
  uint32_t r = 0;
  if (getrandom(&r, sizeof r, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof r)) return r;
  // Only uniqueness matters (the file is created exclusively), not secrecy.
  static uint32_t counter = 0;
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  // The counter keeps two calls apart even when the clock reads the same for both.
  return static_cast<uint32_t>(t.tv_nsec) ^ (static_cast<uint32_t>(getpid()) << 16) ^ ++counter;
}

// A new temporary file beside `path`, opened for writing; -1 on failure.
int CreateTemporary(const std::string& path, std::string* tmp) {
  // Only a name collision is worth another try, with a fresh random word. Any other error returns
  // at once with errno intact, which WriteFileAtomic relies on to spot a missing directory.
  for (int attempt = 0; attempt < 32; ++attempt) {
    char suffix[32];
    // For "save.dat", process 1234 and the word 0x1f this gives "save.dat.tmp-1234-0000001f".
    // OwnerIsGone parses the same form, so the two must change together.
    std::snprintf(suffix, sizeof suffix, "%s%ld-%08x", kTempInfix, static_cast<long>(getpid()),
                  RandomWord());
    *tmp = path + suffix;
    int fd = open(tmp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Whether a temporary file name's process is gone: "<pid>-<hex>" follows the
// infix. Names in another form are not ours and are left alone.
bool OwnerIsGone(const char* rest) {
  char* end = nullptr;
  errno = 0;
  const long pid = std::strtol(rest, &end, 10);
  if (errno || end == rest || *end != '-' || pid <= 0) return false;
  if (pid == static_cast<long>(getpid())) return false;  // a save of ours under way
  // Signal 0 delivers nothing and only tests for the process. EPERM means it exists under another
  // user, so just ESRCH counts as gone.
  return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

int OpenRegularFile(const std::string& path) {
  // Without O_NONBLOCK a FIFO in a file's place would wait for a writer for ever.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

bool IsRegularFileUpTo(const std::string& path, uint64_t cap, std::string* why) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) {
    SetWhy(why, errno == EINVAL ? std::string("not a regular file") : std::strerror(errno));
    return false;
  }
  struct stat st;
  const bool ok = fstat(fd, &st) == 0 && st.st_size >= 0 && static_cast<uint64_t>(st.st_size) <= cap;
  close(fd);
  if (!ok) SetWhy(why, "larger than " + std::to_string(cap >> 20) + " MiB");
  return ok;
}

void SetAssetRoot(const std::string& dir) {
  g_assetRoot = dir;
  while (g_assetRoot.size() > 1 && g_assetRoot.back() == '/') g_assetRoot.pop_back();
}

const std::string& AssetRoot() { return g_assetRoot; }

bool MakeDirs(const std::string& dir) {
  if (dir.empty()) return false;
  std::string part;
  // Each prefix is created in turn: "a/b" makes "a" at the slash, then "a/b" on the extra pass at
  // i == size.
  for (size_t i = 0; i <= dir.size(); ++i) {
    if (i == dir.size() || dir[i] == '/') {
      if (!part.empty() && part != "/" && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
        return false;
    }
    if (i < dir.size()) part += dir[i];
  }
  struct stat st;
  // EEXIST above may have come from a plain file, so the final path is checked to be a directory.
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void SetWritablePath(const std::string& dir) {
  std::string d = dir.empty() ? std::string(".") : dir;
  // A failure is only logged; the path is still adopted, and later writes report their own errors.
  if (!MakeDirs(d)) Log("cannot create the writable directory %s", d.c_str());
  if (d.back() != '/') d += '/';
  g_writable = d;
}

const std::string& WritablePath() { return g_writable; }

std::string FullPathForAsset(const char* name) {
  if (!name) return std::string();
  if (IsAbsolute(name) || g_assetRoot.empty()) return name;
  if (g_assetRoot == "/") return "/" + std::string(name);
  return g_assetRoot + "/" + name;
}

bool ReadAsset(const char* name, std::vector<uint8_t>* out, bool notice) {
  if (!out) return false;
  out->clear();
  if (!name || !*name) return false;
  const std::string path = FullPathForAsset(name);
#ifdef __EMSCRIPTEN__
  // Read before its pack came: the screen should have waited for it.
  if (sixfold_asset_pending(path.c_str())) {
    Log("not here yet: %s", path.c_str());
    return false;
  }
#endif
  const int fd = OpenRegularFile(path);
  if (fd < 0) {
    if (notice && errno == ENOENT) Log("missing file: %s", path.c_str());
    else if (notice) Log("not a readable file of sane size: %s", path.c_str());
    return false;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && st.st_size >= 0 &&
            static_cast<unsigned long long>(st.st_size) <= kMaxAssetBytes;
  if (ok) {
    out->resize(static_cast<size_t>(st.st_size));
    ok = ReadFully(fd, out->data(), out->size()) == static_cast<ssize_t>(out->size());
  }
  if (!ok && notice) Log("not a readable file of sane size: %s", path.c_str());
  close(fd);
  if (!ok) out->clear();
  return ok;
}

bool AssetExists(const char* name) {
  if (!name || !*name) return false;
  const std::string path = FullPathForAsset(name);
#ifdef __EMSCRIPTEN__
  // One on its way counts: a sound is asked for by name and played once here.
  if (sixfold_asset_pending(path.c_str())) return true;
#endif
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

ReadStatus ReadFileUpTo(const std::string& path, uint8_t* buf, size_t cap, size_t* size,
                        bool* longer, std::string* why) {
  *size = 0;
  *longer = false;
  const int fd = OpenRegularFile(path);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::kMissing;
    SetWhy(why, errno == EINVAL ? std::string("not a regular file") : std::strerror(errno));
    return ReadStatus::kUnreadable;
  }
  const ssize_t got = ReadFully(fd, buf, cap);
  if (got < 0) {
    SetWhy(why, std::strerror(errno));
    close(fd);
    return ReadStatus::kUnreadable;
  }
  if (static_cast<size_t>(got) == cap) {
    uint8_t extra;
    *longer = ReadFully(fd, &extra, 1) == 1;
  }
  close(fd);
  *size = static_cast<size_t>(got);
  return ReadStatus::kRead;
}

bool WriteFileAtomic(const std::string& path, const uint8_t* data, size_t size, std::string* why) {
  if (path.empty() || path.back() == '/') {
    SetWhy(why, "no file name");
    return false;
  }
  const std::string dir = DirOf(path);
  std::string tmp;
  int fd = CreateTemporary(path, &tmp);
  if (fd < 0 && errno == ENOENT && MakeDirs(dir)) fd = CreateTemporary(path, &tmp);
  if (fd < 0) {
    SetWhy(why, Errno("cannot create a temporary file"));
    return false;
  }
  bool ok = WriteFully(fd, data, size);
  if (ok) {
    Step(FlushStep::kSyncFile, tmp);
    ok = fsync(fd) == 0;
  }
  std::string failure = ok ? std::string() : Errno("cannot write");
  if (close(fd) != 0 && ok) {
    ok = false;
    failure = Errno("cannot write");
  }
  if (ok) {
    Step(FlushStep::kRename, path);
    if (rename(tmp.c_str(), path.c_str()) != 0) {
      ok = false;
      failure = Errno("cannot replace the file");
    }
  }
  if (!ok) {
    unlink(tmp.c_str());
    SetWhy(why, failure);
    return false;
  }
  // The rename lives in the directory; flushed, it survives a power loss.
  // Unflushed it may not, so that is a failed save even though the new
  // bytes are in place.
  if (!SyncDirectory(dir)) {
    SetWhy(why, Errno("cannot flush the directory"));
    Step(FlushStep::kDone, path);
    return false;
  }
  Step(FlushStep::kDone, path);
  return true;
}

bool RemoveFile(const std::string& path, std::string* why) {
  // A file that is already missing counts as removed.
  if (unlink(path.c_str()) != 0 && errno != ENOENT) {
    SetWhy(why, Errno("cannot remove"));
    return false;
  }
  SyncDirectory(DirOf(path));
  Step(FlushStep::kDone, path);
  return true;
}

int RemoveStaleTemporaries(const std::string& dir, const char* name) {
  if (!name || !*name) return 0;
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return 0;
  const std::string prefix = std::string(name) + kTempInfix;
  const std::string legacy = std::string(name) + ".tmp";  // the fixed name of earlier versions
  int removed = 0;
  while (const struct dirent* e = readdir(d)) {
    const char* n = e->d_name;
    // The suffixed form goes only when its process has ended; the fixed legacy name carries no
    // process id and is removed on sight.
    const bool stale = (std::strncmp(n, prefix.c_str(), prefix.size()) == 0 &&
                        OwnerIsGone(n + prefix.size())) ||
                       legacy == n;
    if (!stale) continue;
    // unlink removes a planted link itself, never what it points to.
    const std::string path = (dir.empty() ? std::string(".") : dir) + "/" + n;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode) && unlink(path.c_str()) == 0) ++removed;
  }
  closedir(d);
  return removed;
}

void SetFlushHook(FlushHook hook) { g_flushHook = hook; }

// Text beyond 1023 bytes is cut. A newline is added only when the line lacks one, so callers may
// pass either form.
void Log(const char* fmt, ...) {
  if (!g_logOn || !fmt) return;
  char line[1024];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(line, sizeof line, fmt, ap);
  va_end(ap);
  const size_t n = std::strlen(line);
  std::fprintf(stderr, "sixfold: %s%s", line, n && line[n - 1] == '\n' ? "" : "\n");
}

void SetLogEnabled(bool on) { g_logOn = on; }

}  // namespace engine
