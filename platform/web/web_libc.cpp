// What Debian's emscripten (3.1.6) declares but its C library lacks, for the
// shared code that calls it: random bytes through getentropy (the browser's
// crypto.getRandomValues), and process spawning, which a page cannot do.
// Weak, so a C library that has them wins.
#include <errno.h>
#include <spawn.h>
#include <sys/random.h>
#include <unistd.h>

#include <cstddef>

extern "C" {

__attribute__((weak)) ssize_t getrandom(void* buf, size_t len, unsigned) {
  unsigned char* p = static_cast<unsigned char*>(buf);
  size_t done = 0;
  while (done < len) {
    const size_t n = len - done < 256 ? len - done : 256;  // getentropy's limit
    if (getentropy(p + done, n) != 0) return done ? static_cast<ssize_t>(done) : -1;
    done += n;
  }
  return static_cast<ssize_t>(done);
}

__attribute__((weak)) int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*,
                                       const posix_spawnattr_t*, char* const[], char* const[]) {
  return ENOSYS;
}

}  // extern "C"
