// inventory.cpp: reads the asset inventory (assets/inventory/*.inv).
#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "art.h"

namespace art {

namespace {

// Accepts 1 to 4096 on both sides. After a failure *w and *h may already be partly written, so
// callers drop the whole entry.
bool ParseSize(const std::string& s, int* w, int* h) {
  return std::sscanf(s.c_str(), "%dx%d", w, h) == 2 && *w > 0 && *h > 0 && *w <= 4096 && *h <= 4096;
}

// The words are worked out from w and h, so the size must be parsed first: bc on a 40x60 frame
// gives 20,60. An explicit x,y pair is taken as written and may lie outside the frame.
bool ParsePivot(const std::string& s, int w, int h, int* px, int* py) {
  if (s == "c") { *px = w / 2; *py = h / 2; return true; }
  if (s == "tl") { *px = 0; *py = 0; return true; }
  if (s == "bc") { *px = w / 2; *py = h; return true; }
  if (s == "tc") { *px = w / 2; *py = 0; return true; }
  return std::sscanf(s.c_str(), "%d,%d", px, py) == 2;
}

std::string Rest(std::istringstream& in) {
  std::string rest;
  std::getline(in, rest);
  size_t b = rest.find_first_not_of(" \t");
  return b == std::string::npos ? "" : rest.substr(b);
}

// A small state machine: a sheet line opens a sheet, and the frame lines after it are added there
// until an accepted entry of another kind closes it. A bad line is recorded with its number and
// reading goes on, so one run can report many mistakes.
void ParseFile(const std::string& path, const std::string& base, Inventory* inv) {
  std::ifstream f(path);
  std::string line;
  int lineNo = 0;
  InvSheet* sheet = nullptr;
  auto err = [&](const std::string& m) {
    inv->errors.push_back(base + ":" + std::to_string(lineNo) + ": " + m);
  };
  while (std::getline(f, line)) {
    ++lineNo;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream in(line);
    std::string word;
    if (!(in >> word)) continue;
    if (word == "sheet") {
      int slot = -1;
      std::string name;
      if (!(in >> slot >> name)) { err("sheet needs a slot and a name"); continue; }
      // Clearing the pointer makes the frames below a repeated sheet fail as outside a sheet
      // instead of being added to an earlier one.
      if (inv->sheets.count(name)) { err("sheet " + name + " listed twice"); sheet = nullptr; continue; }
      sheet = &inv->sheets[name];
      sheet->slot = slot;
      sheet->name = name;
      sheet->file = base;
    } else if (word == "image") {
      InvImage im;
      std::string size;
      if (!(in >> im.name >> size) || !ParseSize(size, &im.w, &im.h)) { err("image needs a name and WxH"); continue; }
      im.what = Rest(in);
      im.file = base;
      if (inv->images.count(im.name)) { err("image " + im.name + " listed twice"); continue; }
      inv->images[im.name] = im;
      sheet = nullptr;
    } else if (word == "skins") {
      InvSkins sk;
      if (!(in >> sk.base)) { err("skins needs a base sheet"); continue; }
      std::string st;
      while (in >> st) sk.styles.push_back(st);
      if (sk.styles.empty()) { err("skins needs styles"); continue; }
      inv->skins.push_back(sk);
      sheet = nullptr;
    } else if (word == "motion") {
      InvMotion m;
      if (!(in >> m.index >> m.name)) { err("motion needs an index and a name"); continue; }
      m.what = Rest(in);
      inv->motions.push_back(m);
      sheet = nullptr;
    } else if (std::isdigit(static_cast<unsigned char>(word[0]))) {
      if (!sheet) { err("frame outside a sheet"); continue; }
      int first = 0, last = 0;
      int n = std::sscanf(word.c_str(), "%d-%d", &first, &last);
      if (n < 1) { err("bad frame number"); continue; }
      if (n == 1) last = first;
      std::string size, pivot;
      InvFrame fr;
      if (!(in >> size >> pivot) || !ParseSize(size, &fr.w, &fr.h)) { err("frame needs WxH and a pivot"); continue; }
      if (!ParsePivot(pivot, fr.w, fr.h, &fr.px, &fr.py)) { err("bad pivot " + pivot); continue; }
      fr.what = Rest(in);
      // Frame numbers must run on without gaps. With four frames stored, 4-7 is accepted and adds
      // four copies of the same size, pivot and text; 5 is refused because frame 4 would be
      // missing.
      if (first != static_cast<int>(sheet->frames.size()) || last < first || last > 999) {
        err("frames of " + sheet->name + " must follow on from " + std::to_string(sheet->frames.size()));
        continue;
      }
      for (int i = first; i <= last; ++i) sheet->frames.push_back(fr);
    } else {
      err("unknown entry " + word);
    }
  }
}

}  // namespace

Inventory LoadInventory(const std::string& dir) {
  Inventory inv;
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string n = e->d_name;
      // The length test keeps the subtraction from wrapping below zero and passes over a file
      // called just .inv.
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".inv") == 0) names.push_back(n);
    }
    closedir(d);
  } else {
    inv.errors.push_back(dir + ": cannot open the inventory");
  }
  // readdir promises no order; sorting makes the order of errors, and which of two duplicates
  // counts as the first, the same in every run.
  std::sort(names.begin(), names.end());
  for (const auto& n : names) ParseFile(dir + "/" + n, n, &inv);
  for (const auto& [name, s] : inv.sheets)
    if (s.frames.empty()) inv.errors.push_back(s.file + ": sheet " + name + " has no frames");
  return inv;
}

}  // namespace art
