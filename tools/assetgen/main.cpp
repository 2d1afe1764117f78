// main.cpp: the generator's driver. Collects what the art files register,
// checks it against the inventory, packs and draws each sheet (one sheet per
// worker thread), and writes "<name>.png", "<name>.ani", the motion files and
// the contact sheets.
//
//   assetgen --inventory DIR --out DIR [--contact DIR] [--only a,b,...] [--jobs N]
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

#include "art.h"

namespace art {

// The title art joins when its file exists; until then nothing is drawn for it.
__attribute__((weak)) void RegisterTitleArt(Registry&) {}

// Null means the inventory does not know the name. The pointer leads into the inventory itself,
// which must outlive its use.
const InvSheet* Registry::FindSheet(const std::string& name) const {
  auto it = inv_->sheets.find(name);
  return it == inv_->sheets.end() ? nullptr : &it->second;
}

// The frames must match the inventory in number, size and pivot. A wrong count drops the sheet; a
// wrong size or pivot is recorded and the sheet still queued, though main stops on any recorded
// error before drawing.
void Registry::Sheet(const std::string& name, std::vector<Frame> frames) {
  const InvSheet* inv = FindSheet(name);
  if (!inv) { errors.push_back("sheet " + name + " is not in the inventory"); return; }
  if (frames.size() != inv->frames.size()) {
    errors.push_back("sheet " + name + ": " + std::to_string(frames.size()) + " frames drawn, inventory lists " +
                     std::to_string(inv->frames.size()));
    return;
  }
  for (size_t i = 0; i < frames.size(); ++i) {
    Frame& f = frames[i];
    const InvFrame& v = inv->frames[i];
    // A width of 0 marks a frame that carries only its callback and takes size and pivot from the
    // inventory.
    if (f.w == 0) {
      f.w = v.w; f.h = v.h; f.px = v.px; f.py = v.py;
    } else if (f.w != v.w || f.h != v.h || f.px != v.px || f.py != v.py) {
      errors.push_back("sheet " + name + " frame " + std::to_string(i) + ": size or pivot differs from the inventory");
    }
  }
  sheets.push_back({name, std::move(frames), "", false});
}

// One callback serves the whole sheet and can tell frames apart by the cell's index. An empty
// callback is allowed: RunSheet then draws a placeholder.
void Registry::SheetFromInventory(const std::string& name, Draw draw) {
  const InvSheet* inv = FindSheet(name);
  if (!inv) { errors.push_back("sheet " + name + " is not in the inventory"); return; }
  std::vector<Frame> frames(inv->frames.size());
  for (auto& f : frames) f.draw = draw;
  Sheet(name, std::move(frames));
}

// An image is queued as a sheet of one frame with the single flag set, for which RunSheet leaves
// out the padding and the .ani file.
void Registry::Image(const std::string& name, int w, int h, Draw draw) {
  auto it = inv_->images.find(name);
  if (it == inv_->images.end()) { errors.push_back("image " + name + " is not in the inventory"); return; }
  if (w != it->second.w || h != it->second.h) errors.push_back("image " + name + ": size differs from the inventory");
  Frame f;
  f.w = w; f.h = h; f.px = 0; f.py = 0; f.draw = std::move(draw);
  sheets.push_back({name, {f}, "", true});
}

void Registry::ImageFromInventory(const std::string& name, Draw draw) {
  auto it = inv_->images.find(name);
  if (it == inv_->images.end()) { errors.push_back("image " + name + " is not in the inventory"); return; }
  Image(name, it->second.w, it->second.h, std::move(draw));
}

// Sizes and pivots come from the base sheet in its order, so Pack gives the same layout and the
// base's .ani file describes the skin as well. The base name in the job is what stops a second
// .ani from being written.
void Registry::SkinOf(const std::string& name, const std::string& base, Draw draw) {
  const InvSheet* inv = FindSheet(base);
  if (!inv) { errors.push_back("skin " + name + ": base " + base + " is not in the inventory"); return; }
  std::vector<Frame> frames(inv->frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    const InvFrame& v = inv->frames[i];
    frames[i] = {v.w, v.h, v.px, v.py, draw};
  }
  sheets.push_back({name, std::move(frames), base, false});
}

void Registry::File(const std::string& name, std::function<std::vector<unsigned char>()> make) {
  files.push_back({name, std::move(make)});
}

}  // namespace art

namespace {

using namespace art;

constexpr int kPad = 2;        // transparent gap around every frame, against filter bleed
constexpr int kMaxSide = 4096;

struct Placed { int x = 0, y = 0; };
// at is indexed by frame number, not by the order in which frames were packed.
struct Layout {
  int w = 0, h = 0;
  std::vector<Placed> at;
};

// Shelf packing: tallest frames first, rows left to right. Depends only on
// the frame sizes, so a skin packs exactly like its base sheet.
Layout Pack(const std::vector<Frame>& frames) {
  Layout L;
  L.at.resize(frames.size());
  if (frames.empty()) return L;
  double area = 0;
  int maxW = 0;
  for (const auto& f : frames) {
    area += double(f.w + kPad) * (f.h + kPad);
    maxW = std::max(maxW, f.w + kPad);
  }
  // Aims at a square with 20 percent to spare, but no narrower than the widest frame. Four 30x30
  // frames need 4 * 32 * 32 = 4096 pixels, so the width is 71; two fit in a row and the result is
  // 64x64.
  int width = std::max(maxW, int(std::ceil(std::sqrt(area * 1.2))));
  width = std::min(std::max(width, 16), kMaxSide);
  std::vector<int> order(frames.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return frames[a].h > frames[b].h; });
  int x = 0, y = 0, rowH = 0;
  for (int i : order) {
    const Frame& f = frames[i];
    // The test on x keeps a frame wider than the row from opening an empty row above itself.
    if (x + f.w + kPad > width && x > 0) { y += rowH; x = 0; rowH = 0; }
    // Half the padding goes before the frame and half after, so neighbours end up 2 pixels apart
    // and the sheet's edge 1 pixel away.
    L.at[i] = {x + kPad / 2, y + kPad / 2};
    x += f.w + kPad;
    rowH = std::max(rowH, f.h + kPad);
    L.w = std::max(L.w, x);
  }
  L.h = y + rowH;
  return L;
}

// Creates each parent in turn; starting at 1 skips a leading slash. Results are ignored because
// mkdir also fails for a directory that already exists; a real problem shows when the file cannot
// be opened.
void MakeDirs(const std::string& path) {
  for (size_t i = 1; i < path.size(); ++i)
    if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
  mkdir(path.c_str(), 0755);
}

std::string DirOf(const std::string& path) {
  size_t s = path.rfind('/');
  return s == std::string::npos ? "." : path.substr(0, s);
}

bool WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  MakeDirs(DirOf(path));
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The file is closed even after a short write, and the result of closing counts, since buffered
  // bytes may be written out only then.
  return std::fclose(f) == 0 && ok;
}

void Put16BE(std::vector<unsigned char>& b, int v) {
  b.push_back((v >> 8) & 0xff);
  b.push_back(v & 0xff);
}

// A 2-byte count, then 13 bytes for each frame: a zero flag byte and six 16-bit values. Three
// frames make 2 + 3 * 13 = 41 bytes.
std::vector<unsigned char> AniBytes(const std::vector<Frame>& frames, const Layout& L) {
  std::vector<unsigned char> b;
  Put16BE(b, int(frames.size()));
  for (size_t i = 0; i < frames.size(); ++i) {
    b.push_back(0);  // no rotation block, no extra block
    Put16BE(b, L.at[i].x);
    Put16BE(b, L.at[i].y);
    Put16BE(b, frames[i].w);
    Put16BE(b, frames[i].h);
    Put16BE(b, frames[i].px);
    Put16BE(b, frames[i].py);
  }
  return b;
}

bool WritePng(cairo_surface_t* s, const std::string& path) {
  MakeDirs(DirOf(path));
  return cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Contact sheet: every frame in a numbered box on a checkerboard, scaled to
// fit the box, pivot marked with a red cross.
void WriteContact(const std::string& path, const std::string& title, cairo_surface_t* sheet,
                  const std::vector<Frame>& frames, const Layout& L) {
  const int box = frames.size() == 1 ? 640 : 180, label = 18;
  // Needs at least one frame, or cols is 0 and the next line divides by it. LoadInventory reports
  // empty sheets as errors, which upholds this. Ten frames give 8 columns and (10 + 7) / 8 = 2
  // rows.
  int cols = std::min<int>(frames.size(), frames.size() == 1 ? 1 : 8);
  int rows = (int(frames.size()) + cols - 1) / cols;
  int W = cols * (box + 8) + 8, H = rows * (box + label + 8) + 8 + 30;
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, W, H);
  cairo_t* cr = cairo_create(out);
  cairo_set_source_rgb(cr, 0.2, 0.2, 0.24);
  cairo_paint(cr);
  Text(cr, title, 8, 16, 16, pal::kWhite, Align::Left);
  for (size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    double bx = 8 + (i % cols) * (box + 8), by = 38 + (i / cols) * (box + label + 8);
    char num[64];
    std::snprintf(num, sizeof num, "%zu  %dx%d", i, f.w, f.h);
    Text(cr, num, bx + 2, by + 8, 12, pal::kYellow, Align::Left);
    double y0 = by + label;
    for (int cy = 0; cy < box; cy += 10)
      for (int cx = 0; cx < box; cx += 10) {
        bool dark = ((cx + cy) / 10) % 2;
        cairo_set_source_rgb(cr, dark ? 0.55 : 0.7, dark ? 0.55 : 0.7, dark ? 0.6 : 0.75);
        cairo_rectangle(cr, bx + cx, y0 + cy, 10, 10);
        cairo_fill(cr);
      }
    // Enlarges at most twice, so a 40x40 frame fills 80 pixels of its 180 box, while a frame
    // larger than the box is shrunk to fit.
    double sc = std::min(2.0, std::min(double(box) / f.w, double(box) / f.h));
    double ox = bx + (box - f.w * sc) / 2, oy = y0 + (box - f.h * sc) / 2;
    cairo_save(cr);
    cairo_rectangle(cr, ox, oy, f.w * sc, f.h * sc);
    cairo_clip(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, sc, sc);
    // The shift brings the frame's corner in the packed sheet to the origin; the clip set above
    // hides its neighbours. It has to follow the translate and scale because Cairo fixes a source
    // to the matrix in force when it is set.
    cairo_set_source_surface(cr, sheet, -L.at[i].x, -L.at[i].y);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 1);
    cairo_rectangle(cr, ox - 0.5, oy - 0.5, f.w * sc + 1, f.h * sc + 1);
    cairo_stroke(cr);
    double pxx = ox + f.px * sc, pyy = oy + f.py * sc;
    cairo_set_source_rgb(cr, 1, 0.1, 0.1);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, pxx - 6, pyy); cairo_line_to(cr, pxx + 6, pyy);
    cairo_move_to(cr, pxx, pyy - 6); cairo_line_to(cr, pxx, pyy + 6);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  WritePng(out, path);
  cairo_surface_destroy(out);
}

struct Options {
  std::string inventory, out, contact;
  std::set<std::string> only;
  int jobs = 0;
};

std::string Describe(const Inventory& inv, const Registry::SheetJob& job, size_t i) {
  std::string base = job.skinBase.empty() ? job.name : job.skinBase;
  auto it = inv.sheets.find(base);
  if (it != inv.sheets.end() && i < it->second.frames.size()) return it->second.frames[i].what;
  auto im = inv.images.find(job.name);
  return im != inv.images.end() ? im->second.what : "";
}

// Runs on several threads at once: the surface and context are its own, and the options, inventory
// and job are only read. Drawing callbacks must likewise leave shared data alone.
bool RunSheet(const Options& opt, const Inventory& inv, const Registry::SheetJob& job) {
  Layout L = Pack(job.frames);
  if (L.w > kMaxSide || L.h > kMaxSide) {
    std::fprintf(stderr, "assetgen: %s packs to %dx%d, over %d\n", job.name.c_str(), L.w, L.h, kMaxSide);
    return false;
  }
  // Images lose the padding here, so the PNG has exactly the inventory's size.
  if (job.single) L.at[0] = {0, 0}, L.w = job.frames[0].w, L.h = job.frames[0].h;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, L.w, L.h);
  cairo_t* cr = cairo_create(s);
  for (size_t i = 0; i < job.frames.size(); ++i) {
    const Frame& f = job.frames[i];
    Cell cell{int(i), f.w, f.h, f.px, f.py, Describe(inv, job, i)};
    cairo_save(cr);
    cairo_translate(cr, L.at[i].x, L.at[i].y);
    cairo_rectangle(cr, 0, 0, f.w, f.h);
    // Callbacks draw with their frame's corner as the origin. The clip stops a stroke or shadow
    // from spilling into neighbours, and the restore afterwards undoes line widths, dashes and
    // clips they leave behind.
    cairo_clip(cr);
    cairo_new_path(cr);
    if (f.draw) f.draw(cr, cell); else PlaceholderFrame(cr, cell);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s);
  bool ok = WritePng(s, opt.out + "/" + job.name + ".png");
  if (!job.single && job.skinBase.empty()) ok = WriteBytes(opt.out + "/" + job.name + ".ani", AniBytes(job.frames, L)) && ok;
  if (!opt.contact.empty()) {
    std::string flat = job.name;
    std::replace(flat.begin(), flat.end(), '/', '_');
    WriteContact(opt.contact + "/" + flat + ".png", job.name, s, job.frames, L);
  }
  cairo_surface_destroy(s);
  if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", job.name.c_str());
  return ok;
}

}  // namespace

// Returns 2 for bad arguments, 1 for inventory, registration or writing errors and 0 on success.
// Both error lists are checked before the first file is written.
int main(int argc, char** argv) {
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--inventory") opt.inventory = next();
    else if (a == "--out") opt.out = next();
    else if (a == "--contact") opt.contact = next();
    else if (a == "--jobs") opt.jobs = std::atoi(next().c_str());
    else if (a == "--only") {
      std::string list = next();
      size_t p = 0;
      // The list a,b gives a with p = 0, b with p = 2, then p = 4 ends the loop; empty items are
      // passed over.
      while (p <= list.size()) {
        size_t c = list.find(',', p);
        if (c == std::string::npos) c = list.size();
        if (c > p) opt.only.insert(list.substr(p, c - p));
        p = c + 1;
      }
    } else {
      std::fprintf(stderr,
                   "usage: assetgen --inventory DIR --out DIR [--contact DIR] [--only a,b] [--jobs N]\n");
      return 2;
    }
  }
  if (opt.inventory.empty() || opt.out.empty()) {
    std::fprintf(stderr, "assetgen: --inventory and --out are required\n");
    return 2;
  }
  Inventory inv = LoadInventory(opt.inventory);
  for (const auto& e : inv.errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
  if (!inv.errors.empty()) return 1;

  Registry reg(&inv);
  RegisterCoreArt(reg);
  RegisterMatchArt(reg);
  RegisterBlockArt(reg);
  RegisterMenuArt(reg);
  RegisterMotionArt(reg);
  RegisterTitleArt(reg);

  // Whatever the inventory lists and nobody draws still gets a picture, so
  // the game never loads a missing file; the warning says what is left.
  std::set<std::string> drawn;
  for (const auto& j : reg.sheets) {
    if (!drawn.insert(j.name).second) reg.errors.push_back(j.name + " registered twice");
  }
  for (const auto& [name, s] : inv.sheets)
    if (!drawn.count(name)) {
      std::fprintf(stderr, "assetgen: warning: nothing draws sheet %s, placeholder used\n", name.c_str());
      reg.SheetFromInventory(name, nullptr);
    }
  for (const auto& [name, im] : inv.images)
    if (!drawn.count(name)) {
      std::fprintf(stderr, "assetgen: warning: nothing draws image %s, placeholder used\n", name.c_str());
      reg.ImageFromInventory(name, nullptr);
    }
  for (const auto& sk : inv.skins)
    for (size_t k = 1; k <= sk.styles.size(); ++k) {
      std::string name = sk.base + "_0" + std::to_string(k);
      if (!drawn.count(name)) {
        std::fprintf(stderr, "assetgen: warning: nothing draws skin %s, placeholder used\n", name.c_str());
        reg.SkinOf(name, sk.base, nullptr);
      }
    }
  // A motion without a file is an error, whereas missing pictures get a placeholder.
  std::set<std::string> files;
  for (const auto& f : reg.files) files.insert(f.name);
  for (const auto& m : inv.motions)
    if (!files.count(m.name + ".mot")) reg.errors.push_back("motion " + m.name + " has no file");
  for (const auto& e : reg.errors) std::fprintf(stderr, "assetgen: %s\n", e.c_str());
  if (!reg.errors.empty()) return 1;

  // Pointers into reg.sheets: registering another sheet after this could move the jobs they point
  // to.
  std::vector<const Registry::SheetJob*> todo;
  for (const auto& j : reg.sheets)
    if (opt.only.empty() || opt.only.count(j.name)) todo.push_back(&j);
  MakeDirs(opt.out);
  if (!opt.contact.empty()) MakeDirs(opt.contact);

  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  // hardware_concurrency may return 0 when the number is unknown, so at least one worker is
  // forced; the automatic choice stops at 8.
  int workers = opt.jobs > 0 ? opt.jobs : int(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
  std::vector<std::thread> pool;
  for (int w = 0; w < workers; ++w)
    pool.emplace_back([&]() {
      // The atomic increment hands out each index once, so no two workers draw the same job, and a
      // worker ends when the index passes the list.
      for (size_t i; (i = next++) < todo.size();)
        if (!RunSheet(opt, inv, *todo[i])) ok = false;
    });
  for (auto& t : pool) t.join();
  for (const auto& f : reg.files)
    if (opt.only.empty() || opt.only.count(f.name))
      if (!WriteBytes(opt.out + "/" + f.name, f.make())) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", f.name.c_str());
        ok = false;
      }
  return ok ? 0 : 1;
}
