// Fuzzes DataFileCtrl: the input is both the file and the script of reads
// (each byte picks the next read and byte order), checking that the position
// never passes the end and that reads at the end give 0.
#include "tests/fuzz/fuzz_support.h"
#include "util/data_file_ctrl.h"

namespace {

// `reads` may pass the script's length: the script then starts over.
void Exercise(DataFileCtrl& f, const uint8_t* script, size_t n, size_t reads) {
  for (size_t i = 0; i < reads; ++i) {
    const uint64_t before = f.Position();
    const bool atEnd = before >= f.Size();
    int v = 0;
    switch (n ? script[i % n] % 3 : 0) {
      case 0: v = f.ReadByte(); if (v < 0 || v > 255) abort(); break;
      case 1: v = f.ReadShort(); if (v < 0 || v > 65535) abort(); break;
      default: v = f.ReadInt(); break;
    }
    if (f.Position() > f.Size() || f.Position() < before) abort();
    if (atEnd && (v != 0 || f.Position() != before)) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::UseScratchAssets();
    return true;
  }();
  (void)ready;
  const bool big = size && (data[0] & 1);
  DataFileCtrl mem;
  const int opened = mem.OpenFromMemory(data, size, big);
  if (opened != (size ? 1 : 0) || mem.Size() != size) abort();
  Exercise(mem, data, size, size + 8);  // a few reads past the end too
  // The same bytes through the asset reader (copy of the script, as the
  // memory copy is gone after Close).
  fuzz::WriteFile(fuzz::ScratchDir() + "/data.bin", data, size);
  DataFileCtrl file;
  const int ok = big ? file.OpenReverseEndian("data.bin") : file.Open("data.bin");
  if (ok != (size ? 1 : 0) || file.Size() != size) abort();
  Exercise(file, data, size, size);
  file.Close();
  if (file.Size() != 0 || file.ReadInt() != 0) abort();
  return 0;
}
