// CAnimation: cut-out motions read from ".mot" files (little-endian), played
// one at a time with per-block timing. Reached through g_AniMation.
#pragma once

class CAnimation {
 public:
  CAnimation();
  ~CAnimation();
  void Load(int motion, const char* name);
  void StartAni(int motion, int x, int y);
  int Process();
  void Draw();
  // (motion storage is the media work's)
};

extern CAnimation* g_AniMation;
