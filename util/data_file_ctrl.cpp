// DataFileCtrl: whole-file reader over the engine's asset service. Every read
// is checked against the buffer, so a truncated or lying file yields zeros.
#include "util/data_file_ctrl.h"

#include "media/engine/engine.h"

namespace {

int OpenAsset(const char* name, bool notice, std::vector<uint8_t>* data) {
  data->clear();
  if (!name || !engine::ReadAsset(name, data, notice) || data->empty()) {
    data->clear();
    return 0;
  }
  return 1;
}

}  // namespace

int DataFileCtrl::Open(const char* name) {
  Close();
  swap_ = false;
  // Callers probe for optional files; a missing one is not worth a log line.
  return OpenAsset(name, false, &data_);
}

int DataFileCtrl::OpenReverseEndian(const char* name) {
  Close();
  swap_ = true;
  return OpenAsset(name, false, &data_);
}

int DataFileCtrl::OpenFromMemory(const uint8_t* data, size_t size, bool bigEndian) {
  Close();
  swap_ = bigEndian;
  if (!data || size == 0) return 0;
  data_.assign(data, data + size);
  return 1;
}

uint32_t DataFileCtrl::ReadValue(int bytes) {
  const uint64_t size = data_.size();
  if (position_ >= size) return 0;
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) {
    const uint64_t at = position_ + i;
    const uint32_t b = at < size ? data_[at] : 0;  // missing bytes read as zero
    v |= swap_ ? b << (8 * (bytes - 1 - i)) : b << (8 * i);
  }
  position_ = position_ + bytes < size ? position_ + bytes : size;
  return v;
}

int DataFileCtrl::ReadByte() { return static_cast<int>(ReadValue(1)); }
int DataFileCtrl::ReadShort() { return static_cast<int>(ReadValue(2)); }
int DataFileCtrl::ReadInt() { return static_cast<int32_t>(ReadValue(4)); }

void DataFileCtrl::Close() {
  data_.clear();
  data_.shrink_to_fit();
  position_ = 0;
}
