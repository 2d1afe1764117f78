// Fuzzes ParseListData: the input is the list text, given once by length
// (in a buffer of exactly that size, so a read past it is caught) and once
// zero-terminated; each field must come back terminated and its head intact.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "util/util.h"

namespace {

void Check(const _LISTDATA& list, const char* text, int length) {
  int fields = 0;
  for (int i = 0; i < length; ++i) fields += text[i] == ';';
  if (list.count != fields) abort();
  int start = 0, k = 0;
  for (int i = 0; i < length; ++i) {
    if (text[i] != ';') continue;
    const char* item = list.items[k++];
    if (memchr(item, 0, 40) == nullptr) abort();
    const int n = i - start < 39 ? i - start : 39;
    // A field with a zero byte in it ends there; what comes before must match.
    const size_t head = strnlen(text + start, static_cast<size_t>(n));
    if (memcmp(item, text + start, head) != 0 || strlen(item) != head) abort();
    start = i + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  CUtil util;
  std::vector<char> exact(data, data + size);
  _LISTDATA list;
  util.ParseListData(&list, exact.empty() ? nullptr : exact.data(), static_cast<int>(size));
  if (!exact.empty()) Check(list, exact.data(), static_cast<int>(size));
  CUtil::FreeListData(&list);

  std::vector<char> text(data, data + size);
  text.push_back('\0');
  util.ParseListData(&list, text.data(), -1);
  Check(list, text.data(), static_cast<int>(strlen(text.data())));
  CUtil::FreeListData(&list);
  return 0;
}
