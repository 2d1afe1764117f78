// Asset and writable-directory paths, whole-file reads, and the debug log.
#include <sys/stat.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "media/engine/engine.h"

namespace engine {
namespace {

std::string g_assetRoot;
std::string g_writable = "./";
bool g_logOn = true;

bool IsAbsolute(const char* p) { return p[0] == '/'; }

// mkdir -p; an existing directory is fine.
bool MakeDirs(const std::string& dir) {
  if (dir.empty()) return false;
  std::string part;
  for (size_t i = 0; i <= dir.size(); ++i) {
    if (i == dir.size() || dir[i] == '/') {
      if (!part.empty() && part != "/" && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
        return false;
    }
    if (i < dir.size()) part += dir[i];
  }
  struct stat st;
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

void SetAssetRoot(const std::string& dir) {
  g_assetRoot = dir;
  while (g_assetRoot.size() > 1 && g_assetRoot.back() == '/') g_assetRoot.pop_back();
}

const std::string& AssetRoot() { return g_assetRoot; }

void SetWritablePath(const std::string& dir) {
  std::string d = dir.empty() ? std::string(".") : dir;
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
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    if (notice) Log("missing file: %s", path.c_str());
    return false;
  }
  struct stat st;
  bool ok = fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
            static_cast<unsigned long long>(st.st_size) <= kMaxAssetBytes;
  if (ok) {
    out->resize(static_cast<size_t>(st.st_size));
    ok = out->empty() || std::fread(out->data(), 1, out->size(), f) == out->size();
  } else if (notice) {
    Log("not a readable file of sane size: %s", path.c_str());
  }
  std::fclose(f);
  if (!ok) out->clear();
  return ok;
}

bool AssetExists(const char* name) {
  if (!name || !*name) return false;
  struct stat st;
  return stat(FullPathForAsset(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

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
