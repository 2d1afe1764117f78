// mp3 encoding of a rendered buffer through LAME (constant bit rate).
#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace sg {

// Encodes 44.1 kHz float PCM; mono sums the two channels. The LAME info
// frame at the start carries the encoder delay so gapless decoders trim it.
bool EncodeMp3(const Buf& b, bool stereo, int kbps, std::vector<unsigned char>& out, std::string& err);

}  // namespace sg
