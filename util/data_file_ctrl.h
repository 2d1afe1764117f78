// DataFileCtrl: reads one packaged data file into memory and hands out its
// bytes, shorts and ints in order, in either byte order. Files come through
// the engine's asset reader (media/engine); reads never leave the buffer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class DataFileCtrl {
 public:
  DataFileCtrl() = default;

  // 1 on success (position 0), 0 when the file is missing or empty.
  int Open(const char* name);               // little-endian values
  int OpenReverseEndian(const char* name);  // big-endian values
  // Same over a copy of caller-supplied bytes (tests, tools).
  int OpenFromMemory(const uint8_t* data, size_t size, bool bigEndian);

  // At or past the end: 0 and the position stays. A value that straddles the
  // end takes 0 for its missing bytes and leaves the position at the end.
  int ReadByte();   // 0..255
  int ReadShort();  // 0..65535
  int ReadInt();    // 32 bits
  void Close();

  uint64_t Size() const { return data_.size(); }  // 0 = nothing open
  uint64_t Position() const { return position_; }

 private:
  uint32_t ReadValue(int bytes);

  std::vector<uint8_t> data_;
  uint64_t position_ = 0;
  bool swap_ = false;  // true = multi-byte values are big-endian in the file
};
