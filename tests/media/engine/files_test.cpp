// Asset paths and whole-file reads, the writable directory, and textures
// from PNG files that are good, missing, corrupt or cut short.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

#include "media/engine/engine_internal.h"
#include "tests/media/engine/engine_fixture.h"

// Under AddressSanitizer the allocator hooks show how much a decode asks for.
#if defined(__SANITIZE_ADDRESS__)
#define SIXFOLD_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces the sanitizer with a macro and Clang through __has_feature. The test for the
// feature sits inside its own branch because a compiler without __has_feature could not parse the
// call. With neither, SIXFOLD_ASAN stays undefined and reads as 0 in the #if lines below.
#define SIXFOLD_ASAN 1
#endif
#endif
#if SIXFOLD_ASAN
#include <atomic>
// From the sanitizer runtime (its header is not on every compiler's path).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
#endif

namespace {

const std::string kData = std::string(SIXFOLD_TEST_DATA) + "/engine";

// Gives a path inside a directory of this process's own: the pid keeps test processes running at
// once apart. The result of mkdir is ignored, so later calls simply find the directory there.
// Nothing is created at the returned path itself.
std::string Scratch(const char* name) {
  std::string dir = testing::TempDir() + "sixfold_engine_" + std::to_string(getpid());
  mkdir(dir.c_str(), 0755);
  return dir + "/" + name;
}

// ASSERT_NE needs a void function and leaves only this helper, so after a failed open the calling
// test still runs on.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

class FilesTest : public ::testing::Test {
 protected:
  // The asset root outlives a single test, so it is saved here and put back afterwards, whatever
  // root the test chose.
  void SetUp() override { oldRoot = engine::AssetRoot(); }
  void TearDown() override { engine::SetAssetRoot(oldRoot); }
  std::string oldRoot;
};

TEST_F(FilesTest, ReadsRelativeToTheRootAndAbsoluteAsGiven) {
  // The root is given with a trailing slash, and the joined path must still hold just one.
  engine::SetAssetRoot(kData + "/");
  EXPECT_EQ(engine::FullPathForAsset("hello.txt"), kData + "/hello.txt");
  const std::string absolute = kData + "/hello.txt";
  EXPECT_EQ(engine::FullPathForAsset(absolute.c_str()), absolute);

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(engine::ReadAsset("hello.txt", &bytes));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "sixfold\n");
  // With a root that does not exist, the read can succeed only if the absolute path bypasses the
  // root.
  engine::SetAssetRoot("/nonexistent");
  ASSERT_TRUE(engine::ReadAsset(absolute.c_str(), &bytes));
  // Seven letters and a newline make 8. The vector still held the first read, so 8 rather than 16
  // also shows that a read replaces the old contents.
  EXPECT_EQ(bytes.size(), 8u);
  EXPECT_TRUE(engine::AssetExists(absolute.c_str()));
}

TEST_F(FilesTest, MissingDirectoryOrOversizeFilesReadAsEmpty) {
  engine::SetAssetRoot(kData);
  const std::string huge = Scratch("huge.bin");
  {
    FILE* f = std::fopen(huge.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // Sparse: costs no disk, but its size is past the limit.
    ASSERT_EQ(ftruncate(fileno(f), off_t(engine::kMaxAssetBytes) + 1), 0);
    std::fclose(f);
  }
  engine::SetLogEnabled(false);
  for (const std::string& name : {std::string("absent.bin"), std::string("."), huge, std::string()}) {
    SCOPED_TRACE(name);
    // Filled beforehand, so the emptiness check proves that a failed read clears what the caller
    // had.
    std::vector<uint8_t> bytes = {1, 2, 3};
    EXPECT_FALSE(engine::ReadAsset(name.c_str(), &bytes, true));
    EXPECT_TRUE(bytes.empty());
  }
  engine::SetLogEnabled(true);
  EXPECT_FALSE(engine::AssetExists("absent.bin"));
  EXPECT_FALSE(engine::AssetExists("."));
  EXPECT_FALSE(engine::ReadAsset(nullptr, nullptr));
  std::remove(huge.c_str());
}

TEST_F(FilesTest, WritablePathIsCreatedWithItsParents) {
  // Scratch makes only its own directory, which leaves "a", "b" and "c" for SetWritablePath to
  // create.
  const std::string dir = Scratch("a") + "/b/c";
  engine::SetWritablePath(dir);
  EXPECT_EQ(engine::WritablePath(), dir + "/");
  struct stat st;
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  engine::SetWritablePath(dir + "/");  // already there, trailing slash kept single
  EXPECT_EQ(engine::WritablePath(), dir + "/");
}

TEST_F(FilesTest, FifoInPlaceOfAnAssetIsRefusedWithoutBlocking) {
  const std::string fifo = Scratch("pipe.png");
  // mkfifo fails if the name is already taken, so anything left there goes first.
  std::remove(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // Opening a FIFO for reading waits for a writer: the child is stopped
  // if the read blocks.
  pid_t pid = fork();
  if (pid == 0) {
    // If an open blocks, SIGALRM kills the child after ten seconds. The parent's waitpid then
    // returns and the test fails instead of hanging.
    alarm(10);
    engine::SetLogEnabled(false);
    std::vector<uint8_t> bytes;
    uint8_t buf[8];
    size_t size;
    bool longer;
    std::string why;
    // Each way of opening a file is tried in turn and must refuse the FIFO by itself. The chain
    // stops at the first that does not, and the child then exits with 1.
    const bool refused = !engine::ReadAsset(fifo.c_str(), &bytes) &&
                         engine::ReadFileUpTo(fifo, buf, sizeof buf, &size, &longer) ==
                             engine::ReadStatus::kUnreadable &&
                         !engine::IsRegularFileUpTo(fifo, 1 << 20, &why) && why == "not a regular file" &&
                         engine::OpenRegularFile(fifo) == -1;
    // _exit skips the exit handlers and stdio buffers copied from the parent, which would
    // otherwise run or print twice.
    _exit(refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // A child killed by the alarm did not exit normally, so WIFEXITED is false and the raw status is
  // printed.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  std::remove(fifo.c_str());
}

std::vector<std::pair<engine::FlushStep, std::string>> g_steps;
// The hook carries no state of its own, so the steps go to a global. The path is copied into a
// string because the pointer need not outlive the call.
void RecordStep(engine::FlushStep step, const char* path) { g_steps.emplace_back(step, path); }

TEST_F(FilesTest, AtomicWriteFlushesEachStepAndLeavesNothingBehind) {
  const std::string dir = Scratch("atomic") + "/new/dir";
  const std::string path = dir + "/save";
  const uint8_t data[] = {1, 2, 3, 4, 5};
  g_steps.clear();
  engine::SetFlushHook(RecordStep);
  std::string why;
  ASSERT_TRUE(engine::WriteFileAtomic(path, data, sizeof data, &why)) << why;  // the directory is made
  engine::SetFlushHook(nullptr);
  // The order is what makes the write atomic. The bytes are flushed under a temporary name before
  // the rename, so the final name never stands for unflushed data, and the directory is flushed
  // after it so that the new name itself lasts.
  ASSERT_EQ(g_steps.size(), 4u);
  EXPECT_EQ(g_steps[0].first, engine::FlushStep::kSyncFile);
  // rfind with position 0 matches only at the start, so this is a prefix test; the rest of the
  // temporary name is left open.
  EXPECT_EQ(g_steps[0].second.rfind(path + ".tmp-", 0), 0u) << g_steps[0].second;
  EXPECT_EQ(g_steps[1], std::make_pair(engine::FlushStep::kRename, path));
  EXPECT_EQ(g_steps[2], std::make_pair(engine::FlushStep::kSyncDirectory, dir));
  EXPECT_EQ(g_steps[3], std::make_pair(engine::FlushStep::kDone, path));

  // One byte less than the file's five: the read must fill the buffer, report 4 and set `longer`,
  // not fail.
  uint8_t buf[4];
  size_t size = 0;
  bool longer = false;
  EXPECT_EQ(engine::ReadFileUpTo(path, buf, sizeof buf, &size, &longer), engine::ReadStatus::kRead);
  EXPECT_EQ(size, 4u);
  EXPECT_TRUE(longer);
  EXPECT_EQ(engine::ReadFileUpTo(dir + "/absent", buf, sizeof buf, &size, &longer),
            engine::ReadStatus::kMissing);
  // Here a regular file stands where a directory would be needed. That counts as missing, just
  // like an absent name, whereas a directory that does exist is unreadable.
  EXPECT_EQ(engine::ReadFileUpTo(path + "/below", buf, sizeof buf, &size, &longer),
            engine::ReadStatus::kMissing);
  EXPECT_EQ(engine::ReadFileUpTo(dir, buf, sizeof buf, &size, &longer, &why), engine::ReadStatus::kUnreadable);
  EXPECT_EQ(why, "not a regular file");

  // A directory in the file's place: the write fails, says why, and leaves
  // no temporary file.
  const std::string blocked = dir + "/blocked";
  ASSERT_EQ(mkdir(blocked.c_str(), 0755), 0);
  EXPECT_FALSE(engine::WriteFileAtomic(blocked, data, sizeof data, &why));
  EXPECT_NE(why.find("Is a directory"), std::string::npos) << why;
  // A temporary file left by the failed write would raise the count to 3.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) entries += e.is_regular_file() || e.is_directory();
  EXPECT_EQ(entries, 2);  // "save" and "blocked"

  EXPECT_TRUE(engine::RemoveFile(path));
  EXPECT_TRUE(engine::RemoveFile(path));  // already gone is fine
  EXPECT_EQ(engine::ReadFileUpTo(path, buf, sizeof buf, &size, &longer), engine::ReadStatus::kMissing);
  std::filesystem::remove_all(Scratch("atomic"));
}

// Moves the directory away just before it is flushed, so the flush fails
// the way a disk error there would.
std::string g_movedTo;
// g_movedTo is also the once-only switch: the move happens only while it is empty, and it then
// tells the test where the directory went. The rename step comes before this one, so the saved
// file moves along with its directory.
void MoveDirectoryAway(engine::FlushStep step, const char* path) {
  if (step == engine::FlushStep::kSyncDirectory && g_movedTo.empty()) {
    g_movedTo = std::string(path) + "-moved";
    std::rename(path, g_movedTo.c_str());
  }
}

TEST_F(FilesTest, FailedDirectoryFlushAfterTheRenameIsAFailedWrite) {
  const std::string dir = Scratch("dirsync");
  const uint8_t data[] = {7, 8, 9};
  g_movedTo.clear();
  engine::SetFlushHook(MoveDirectoryAway);
  std::string why;
  // The result is kept rather than asserted at once, so the hook is removed before any check can
  // end the test.
  const bool ok = engine::WriteFileAtomic(dir + "/save", data, sizeof data, &why);
  engine::SetFlushHook(nullptr);
  EXPECT_FALSE(ok);
  EXPECT_EQ(why.rfind("cannot flush the directory", 0), 0u) << why;
  // The new bytes did reach the file; only their survival is in doubt.
  uint8_t buf[8];
  size_t size = 0;
  bool longer = false;
  EXPECT_EQ(engine::ReadFileUpTo(g_movedTo + "/save", buf, sizeof buf, &size, &longer), engine::ReadStatus::kRead);
  EXPECT_EQ(size, sizeof data);
  std::filesystem::remove_all(g_movedTo);
}

using TextureFileTest = enginetest::NullRendererTest;

TEST_F(TextureFileTest, GoodPngLoadsAndBadOnesGiveNull) {
  const int w = 5, h = 3;
  std::vector<uint8_t> px(w * h * 4);
  // The values wrap at 256: the last of the 60 bytes is 59 * 7 = 413, stored as 157.
  for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 7);
  const std::string good = Scratch("good.png");
  ASSERT_TRUE(engine::WritePng(good.c_str(), w, h, px.data()));

  engine::Texture* t = engine::Texture::CreateFromFile(good.c_str());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Width(), w);
  EXPECT_EQ(t->Height(), h);
  // Each successful load must be released, or the count of live textures at the end would not be
  // 0.
  t->Release();
  engine::Sprite* s = engine::Sprite::CreateFromFile(good.c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->GetContentSize().x, w);
  EXPECT_EQ(s->GetContentSize().y, h);
  s->Release();

  std::vector<uint8_t> file;
  ASSERT_TRUE(engine::ReadAsset(good.c_str(), &file));
  const std::string cut = Scratch("cut.png"), text = Scratch("text.png");
  const std::string giant = Scratch("giant.png");
  WriteFile(cut, std::vector<uint8_t>(file.begin(), file.begin() + file.size() / 2));
  std::vector<uint8_t> patched = file;  // header claims 1048576 x 3 pixels
  // The width follows the 8-byte signature and the header chunk's 4-byte length and 4-byte type,
  // so it starts at 16, high byte first: 00 10 00 00 is 1048576. The height at 20 is untouched.
  patched[16] = 0, patched[17] = 0x10, patched[18] = 0, patched[19] = 0;
  WriteFile(giant, patched);
  WriteFile(text, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
  engine::SetLogEnabled(false);
  for (const std::string& bad : {cut, text, giant, Scratch("absent.png")}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(engine::Texture::CreateFromFile(bad.c_str()), nullptr);
    EXPECT_EQ(engine::Sprite::CreateFromFile(bad.c_str()), nullptr);
  }
  engine::SetLogEnabled(true);
  EXPECT_EQ(device->LiveTextures(), 0);
}

#if SIXFOLD_ASAN
// Largest single allocation while `watching`, through the sanitizer's hooks.
std::atomic<bool> watching{false};
std::atomic<size_t> largestAlloc{0};
// Runs inside the allocator, so it must not allocate anything itself. It uses atomics because
// other threads may allocate too.
void WatchMalloc(const volatile void*, size_t size) {
  if (watching && size > largestAlloc) largestAlloc = size;
}
void WatchFree(const volatile void*) {}
#endif

// Chunks that lie about their data must be settled before the decoder sees
// them: an empty IDAT ahead of the data reached a copy into a null buffer,
// and an IDAT claiming 2 GiB in a small file had that much allocated.
TEST_F(TextureFileTest, LyingIdatChunksAreSettledBeforeDecoding) {
  const int w = 4, h = 2;
  std::vector<uint8_t> px(w * h * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 13 + 1);
  const std::string path = Scratch("idat.png");
  ASSERT_TRUE(engine::WritePng(path.c_str(), w, h, px.data()));
  std::vector<uint8_t> file;
  ASSERT_TRUE(engine::ReadAsset(path.c_str(), &file));
  const uint8_t kIdat[4] = {'I', 'D', 'A', 'T'};
  // The search finds the chunk's type, and the length field starts 4 bytes earlier. If there were
  // no IDAT, the search would give the end of the file and the next check would fail, since size -
  // 4 + 12 is past the end.
  const size_t idat = std::search(file.begin(), file.end(), kIdat, kIdat + 4) - file.begin() - 4;
  ASSERT_LT(idat + 12, file.size());
  // PNG lengths are big-endian and count the data alone. Length, type and CRC add 12 bytes, so 12
  // + length spans the whole chunk.
  const uint32_t length = uint32_t(file[idat]) << 24 | file[idat + 1] << 16 | file[idat + 2] << 8 |
                          file[idat + 3];
  const std::vector<uint8_t> empty = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
  // The claimed length is 16 bytes short of 2 GiB, while only four bytes follow the type.
  const std::vector<uint8_t> huge = {0x7F, 0xFF, 0xFF, 0xF0, 'I', 'D', 'A', 'T', 1, 2, 3, 4};
  // Builds a copy of the good file with `chunk` put in at `at` and `cut` original bytes dropped
  // there: 0 inserts, 12 + length replaces the real IDAT, and everything up to the end truncates
  // the file.
  auto with = [&](size_t at, const std::vector<uint8_t>& chunk, size_t cut) {
    std::vector<uint8_t> f(file.begin(), file.begin() + at);
    f.insert(f.end(), chunk.begin(), chunk.end());
    f.insert(f.end(), file.begin() + at + cut, file.end());
    return f;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool decodes;
  };
  // A case decodes when the real IDAT is still in place. A false chunk after IEND does no harm,
  // because the image is complete by then.
  const Case cases[] = {
      {"empty IDAT before the data", with(idat, empty, 0), true},
      {"only IDAT empty", with(idat, empty, 12 + length), false},
      {"IDAT longer than the file", with(idat, huge, 12 + length), false},
      {"lying IDAT cut off after its type",
       with(idat, {0x7F, 0, 0, 0, 'I', 'D', 'A', 'T'}, file.size() - idat), false},
      {"lying IDAT after IEND", with(file.size(), huge, 0), true},
  };
#if SIXFOLD_ASAN
  // Static, so repeating the test in one process does not install the hooks again.
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(WatchMalloc, WatchFree);
  ASSERT_TRUE(hooked);
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int dw = 0, dh = 0;
    std::vector<uint8_t> decoded;
#if SIXFOLD_ASAN
    // Watching covers the decode alone, so the files built above and the test's own messages do
    // not count.
    largestAlloc = 0;
    watching = true;
#endif
    const bool ok = engine::internal::DecodePng(c.bytes, &dw, &dh, &decoded);
#if SIXFOLD_ASAN
    watching = false;
    // One MiB is far above what a 4 x 2 image needs and far below the sizes the false chunks
    // claim.
    EXPECT_LT(largestAlloc.load(), size_t(1) << 20);
#endif
    ASSERT_EQ(ok, c.decodes);
    if (!ok) continue;
    EXPECT_EQ(dw, w);
    EXPECT_EQ(dh, h);
    // Equality with the source pixels shows that the extra chunk changed nothing in the image.
    EXPECT_EQ(decoded, px);
  }
}

TEST_F(TextureFileTest, HostilePixelSizesAreRefused) {
  const uint8_t px[4] = {255, 255, 255, 255};
  EXPECT_EQ(engine::Texture::CreateFromPixels(0, 1, px), nullptr);
  EXPECT_EQ(engine::Texture::CreateFromPixels(1, -1, px), nullptr);
  EXPECT_EQ(engine::Texture::CreateFromPixels(1, 1, nullptr), nullptr);
  // 2^40 pixels of 4 bytes need 2^42 bytes, and a 32-bit product would wrap to 0. The array holds
  // one pixel, so the size must be refused before anything is read from it.
  EXPECT_EQ(engine::Texture::CreateFromPixels(1 << 20, 1 << 20, px), nullptr);
  EXPECT_FALSE(engine::WritePng(Scratch("x.png").c_str(), 0, 4, px));
}

}  // namespace
