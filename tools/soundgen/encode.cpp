// LAME wrapper: float PCM in, a complete CBR mp3 file in memory out.
#include "encode.h"

#include <lame/lame.h>

#include <algorithm>

namespace sg {

// Feeds the buffer to LAME in blocks of 8192 samples, gathers the returned bytes in out, then
// flushes and patches the first frame. Settings must be made before lame_init_params, and the
// flush must come before the tag is read. A negative LAME result ends the loop, and the encoder is
// still closed before false is returned. In that case out may hold part of a file.
bool EncodeMp3(const Buf& b, bool stereo, int kbps, std::vector<unsigned char>& out, std::string& err) {
  lame_global_flags* gf = lame_init();
  if (!gf) { err = "lame_init failed"; return false; }
  lame_set_in_samplerate(gf, kRate);
  lame_set_out_samplerate(gf, kRate);
  lame_set_num_channels(gf, stereo ? 2 : 1);
  lame_set_mode(gf, stereo ? JOINT_STEREO : MONO);
  lame_set_VBR(gf, vbr_off);
  lame_set_brate(gf, kbps);
  lame_set_quality(gf, 2);
  lame_set_bWriteVbrTag(gf, 1);
  if (lame_init_params(gf) < 0) { lame_close(gf); err = "lame_init_params failed"; return false; }

  out.clear();
  constexpr size_t kChunk = 8192;
  // LAME's documented worst case is 1.25 bytes a sample plus 7200: 8192 samples give 10240 + 7200
  // = 17440. The flush shares this buffer.
  std::vector<unsigned char> mp3(kChunk * 5 / 4 + 7200);
  std::vector<float> mono;
  bool ok = true;
  for (size_t at = 0; at < b.Size() && ok; at += kChunk) {
    int n = int(std::min(kChunk, b.Size() - at));
    const float* l = b.l.data() + at;
    const float* r = b.r.data() + at;
    if (!stereo) {
      mono.assign(size_t(n), 0.0f);
      // Halving the sum keeps two full-scale channels within full scale.
      for (int i = 0; i < n; ++i) mono[size_t(i)] = 0.5f * (l[i] + r[i]);
      l = r = mono.data();
    }
    int got = lame_encode_buffer_ieee_float(gf, l, r, n, mp3.data(), int(mp3.size()));
    if (got < 0) ok = false;
    else out.insert(out.end(), mp3.begin(), mp3.begin() + got);
  }
  if (ok) {
    int got = lame_encode_flush(gf, mp3.data(), int(mp3.size()));
    if (got < 0) ok = false;
    else out.insert(out.end(), mp3.begin(), mp3.begin() + got);
  }
  if (ok) {
    // The first frame was reserved for the info tag; fill it in now that the
    // totals are known.
    size_t n = lame_get_lametag_frame(gf, mp3.data(), mp3.size());
    if (n > 0 && n <= out.size()) std::copy(mp3.begin(), mp3.begin() + long(n), out.begin());
  }
  lame_close(gf);
  if (!ok) err = "lame encoding failed";
  return ok;
}

}  // namespace sg
