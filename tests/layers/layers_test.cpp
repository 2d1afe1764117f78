// The include arrows of the game's sources against the layers: one table of
// what each layer may include, a scan of every #include under the source root
// (SIXFOLD_SOURCE_ROOT), and the window, GL, JNI and browser headers kept to
// the engine's backends and the hosts. Reads files only; links nothing of the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The game's sources; tests/, tools/ and build directories are not the game.
const char* const kSourceDirs[] = {"app",    "title",  "match", "puzzles", "ui",      "profile",
                                   "save",   "bridge", "media", "util",    "platform"};

// What each layer may include besides itself. An entry is a layer, a single
// header (ends in ".h"), "puzzles/*" (any rule set) or "platform/*" (any host).
struct LayerRule {
  const char* layer;
  // ArrowRule compares each entry with the whole include path, with the path's layer and with that
  // layer's row. "bridge" therefore opens all of bridge/, while "bridge/host_events.h" opens that
  // one header.
  std::vector<std::string> may;
  // The sentence a violation reports. LayerScan below compares two of them word for word, so a new
  // wording has to be changed there too.
  const char* rule;
};

// Every layer LayerOf can return for a scanned file needs a row, or each include that leaves that
// layer is reported as having no rule. "media" doesn't cover "media/engine", because LayerOf
// treats them as two layers; that is why rows that may use both list both.
const std::vector<LayerRule>& Rules() {
  static const std::vector<LayerRule> rules = {
      {"platform",
       {"platform/*", "app/application.h", "bridge/host_services.h", "bridge/host_events.h",
        "media", "media/engine", "util"},
       "the start picks a host and reaches the game only through app/application.h and the "
       "bridge's host headers"},
      {"platform/*",
       {"platform/host", "app/application.h", "bridge/host_services.h", "bridge/host_events.h",
        "media", "media/engine", "util"},
       "a host reaches the game only through app/application.h and the bridge's host headers, "
       "and another host only through platform/host"},
      {"app",
       {"title", "match", "puzzles/registry.h", "ui", "profile", "save", "bridge", "media",
        "media/engine", "util"},
       "app/ includes the layers below it (a rule set only through puzzles/registry.h), never "
       "platform/"},
      {"title",
       {"app/process.h", "match", "puzzles/registry.h", "ui", "profile", "save", "bridge", "media",
        "media/engine", "util"},
       "title/ reaches app/ only through app/process.h and a rule set only through "
       "puzzles/registry.h"},
      {"match",
       {"app/process.h", "puzzles/registry.h", "ui", "profile", "save", "bridge", "media",
        "media/engine", "util"},
       "match/ reaches app/ only through app/process.h and a rule set only through "
       "puzzles/registry.h, and never includes title/"},
      {"puzzles/registry",
       {"puzzles/*", "puzzles/shared", "match/puzzle_process.h", "match/stage_data.h", "media",
        "media/engine", "util"},
       "the registry includes the rule sets, the match contract, media and util only"},
      {"puzzles/*",
       {"match/puzzle_process.h", "match/stage_data.h", "puzzles/shared", "ui", "profile", "media",
        "media/engine", "util"},
       "a rule set includes the match contract (match/puzzle_process.h, match/stage_data.h), the "
       "shared engine steps, ui, profile, media and util only, never another rule set"},
      {"puzzles/shared",
       {"match/puzzle_process.h", "match/stage_data.h", "media", "media/engine", "util"},
       "the engines' shared steps include the match contract, media and util only"},
      {"ui",
       {"app/process.h", "bridge", "profile", "media", "media/engine", "util"},
       "ui/ includes app/process.h, bridge, profile, media and util only"},
      {"bridge",
       {"media", "media/engine", "util"},
       "bridge/ includes media and util only (policy lives above it)"},
      {"save", {"profile", "media", "media/engine", "util"}, "save/ includes profile, media and util only"},
      {"profile", {"util"}, "profile/ includes util only"},
      {"media", {"media/engine", "util"}, "media/ includes media/engine and util only"},
      {"util", {"media/engine"}, "util/ includes media/engine only"},
      {"media/engine", {}, "media/engine includes nothing of ours"},
  };
  // FindRule hands out pointers into this vector. They stay valid because it is static and const,
  // built on the first call and never resized.
  return rules;
}

// System headers that belong to a backend or a host, never to the game.
const char* const kSystemPrefixes[] = {"SDL", "EGL/", "GLES2/", "GLES3/", "GL/", "KHR/",
                                       "jni.h", "jni_md.h", "emscripten"};
constexpr const char* kSystemRule =
    "SDL, EGL, GL, JNI and emscripten headers belong in media/engine and platform/ only";
// Reported when the first part of a quoted path is not in kSourceDirs. "../ui/ui_ctrl.h" gives
// ".." and "tetris/tetris.h" gives "tetris", so neither can be placed in a layer.
constexpr const char* kRootRule =
    "includes are written from the source root (dir/file), so their layer shows";

// A string shorter than the prefix is simply unequal: compare cuts the count to the length it has
// and doesn't throw.
bool StartsWith(const std::string& s, const std::string& prefix) {
  return s.compare(0, prefix.size(), prefix) == 0;
}

// Matches the whole name, so "media" passes but "media2" or ".." doesn't.
bool IsSourceDir(const std::string& dir) {
  for (const char* d : kSourceDirs)
    if (dir == d) return true;
  return false;
}

// The layer of a path from the source root.
std::string LayerOf(const std::string& path) {
  // The first slash ends the top directory. A second slash shows that the next part is a directory
  // and not a file name, which the tests below depend on.
  const size_t a = path.find('/');
  if (a == std::string::npos) return path;
  const std::string top = path.substr(0, a);
  const size_t b = path.find('/', a + 1);
  // For "puzzles/tetris/tetris.h" a is 7 and b is 14, so 6 characters are taken: "tetris". Without
  // a second slash this is the file name, as "font.h" in "media/font.h".
  const std::string second = path.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
  // Only the second part is looked at, so "media/engine/deep/device.h" is still media/engine,
  // while "media/font.h" falls through to plain "media".
  if (top == "media" && b != std::string::npos && second == "engine") return "media/engine";
  // A directory under puzzles/ is a layer of its own, such as "puzzles/tetris". Files directly in
  // puzzles/ are split by name: registry.h and registry.cpp form the registry, and others such as
  // engine_steps.h count as shared.
  if (top == "puzzles") {
    if (b != std::string::npos) return "puzzles/" + second;
    return StartsWith(second, "registry.") ? "puzzles/registry" : "puzzles/shared";
  }
  // "platform/host/options.h" gives "platform/host", but "platform/main.cpp" has no second slash
  // and stays "platform", which has a wider row than the hosts.
  if (top == "platform" && b != std::string::npos) return "platform/" + second;
  // Other layers are not divided further: a file at any depth under ui/ belongs to "ui".
  return top;
}

// The table row of a layer: a rule set and a host share theirs.
std::string RowOf(const std::string& layer) {
  // The registry and the shared steps also start with "puzzles/" but have rows of their own.
  // Without the two exclusions they would be held to the rules of a rule set.
  if (StartsWith(layer, "puzzles/") && layer != "puzzles/registry" && layer != "puzzles/shared")
    return "puzzles/*";
  // The slash in the prefix keeps plain "platform" out, so it finds its own row.
  if (StartsWith(layer, "platform/")) return "platform/*";
  return layer;
}

// Returns null when no row fits; ArrowRule turns that into a violation.
const LayerRule* FindRule(const std::string& layer) {
  const std::string row = RowOf(layer);
  for (const LayerRule& r : Rules())
    if (row == r.layer) return &r;
  return nullptr;
}

// One broken include. ScanTree sorts by Text(), and systemHeader divides the list between the two
// tests that scan the real tree.
struct Violation {
  std::string file, include, rule;
  bool systemHeader;
  std::string Text() const { return file + " -> " + include + ": " + rule; }
};

// The rule `file` breaks by including `inc` (a path from the root), or empty.
std::string ArrowRule(const std::string& file, const std::string& inc) {
  // CheckLine passes only paths with a slash, so the part before it is the top directory that
  // IsSourceDir checks.
  const size_t slash = inc.find('/');
  if (!IsSourceDir(inc.substr(0, slash))) return kRootRule;
  const std::string from = LayerOf(file), to = LayerOf(inc);
  if (from == to) return "";
  const LayerRule* r = FindRule(from);
  // A directory added to kSourceDirs without a row in Rules() fails here instead of passing
  // unchecked.
  if (!r) return "no layer rule for " + from;
  for (const std::string& m : r->may)
    if (m == inc || m == to || m == RowOf(to)) return "";
  return r->rule;
}

// Matches at the start only, so "SDL" covers both "SDL.h" and "SDL2/SDL_mixer.h", and "emscripten"
// covers "emscripten.h" and "emscripten/html5.h".
bool ConfinedSystemHeader(const std::string& header) {
  for (const char* p : kSystemPrefixes)
    if (StartsWith(header, p)) return true;
  return false;
}

// Checks one source line of `file`; appends what it breaks to `out`.
void CheckLine(const std::string& file, const std::string& line, std::vector<Violation>& out) {
  // Group 1 is the opening quote or bracket, group 2 the header. The directive must come first on
  // its line, so one behind "//" doesn't count, while spaces around the # and text after the
  // header don't matter. Nothing is preprocessed: an include under a false #if counts as well.
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
  std::smatch m;
  if (!std::regex_search(line, m, kInclude)) return;
  const std::string header = m[2];
  // Tested before the bare-name exit below, and for both spellings, so a quoted "SDL.h" is caught
  // too.
  if (ConfinedSystemHeader(header)) {
    const std::string layer = LayerOf(file);
    // "platform" needs its own comparison, since the prefix "platform/" doesn't match files
    // directly in platform/.
    if (layer != "media/engine" && layer != "platform" && !StartsWith(layer, "platform/"))
      out.push_back({file, header, kSystemRule, true});
    // Leaves even when the header is allowed: it has no layer of ours, and a quoted "GLES2/gl2.h"
    // would otherwise be reported under kRootRule.
    return;
  }
  // A bare quoted name is the file's own directory or an outside library.
  if (m[1] != "\"" || header.find('/') == std::string::npos) return;
  const std::string why = ArrowRule(file, header);
  if (!why.empty()) out.push_back({file, header, why, false});
}

// The extension is compared with its dot and in lower case; a file with another one, such as
// notes.txt, is neither read nor counted.
bool IsSourceFile(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".c";
}

// The file count lets a test tell a scan that found nothing to read from one that found no
// violations.
struct Scan {
  int files = 0;
  std::vector<Violation> violations;
  std::string List(bool systemHeaders) const {
    std::string s;
    for (const Violation& v : violations)
      if (v.systemHeader == systemHeaders) s += "  " + v.Text() + "\n";
    return s;
  }
  size_t Count(bool systemHeaders) const {
    return std::count_if(violations.begin(), violations.end(),
                         [&](const Violation& v) { return v.systemHeader == systemHeaders; });
  }
};

// Starts from the names in kSourceDirs, not from the root, so tests/, tools/, build directories
// and files lying directly in the root are never visited.
Scan ScanTree(const fs::path& root) {
  Scan scan;
  for (const char* dir : kSourceDirs) {
    // With an error code passed in, a missing directory gives false and no exception.
    std::error_code ec;
    if (!fs::is_directory(root / dir, ec)) continue;  // a layer not written yet
    for (fs::recursive_directory_iterator it(root / dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec) || !IsSourceFile(it->path())) continue;
      // LayerOf needs a path from the root with forward slashes. lexically_relative removes the
      // root from the text alone, and generic_string gives "/" on every platform.
      const std::string file = it->path().lexically_relative(root).generic_string();
      std::ifstream in(it->path());
      ++scan.files;
      for (std::string line; std::getline(in, line);) CheckLine(file, line, scan.violations);
    }
  }
  // Directory iteration has no fixed order. Sorting keeps reports stable and lets LayerScan
  // compare the whole list as one string.
  std::sort(scan.violations.begin(), scan.violations.end(),
            [](const Violation& a, const Violation& b) { return a.Text() < b.Text(); });
  return scan;
}

// Feeds single lines to CheckLine without touching the disk, so the files named need not exist. It
// pins down both sides of the table; a changed row in Rules() usually means a changed case here.
TEST(Layers, ArrowsAgainstTheTable) {
  struct Case {
    const char* file;
    const char* line;
    // True when CheckLine must add no violation.
    bool allowed;
  };
  const Case cases[] = {
      // app/ sits on everything but the hosts and the engines themselves.
      {"app/main_frame.cpp", "#include \"title/title.h\"", true},
      {"app/main_frame.cpp", "#include \"save/file_manager.h\"", true},
      {"app/main_frame.cpp", "#include \"platform/host/options.h\"", false},
      {"app/main_frame.cpp", "#include \"puzzles/tetris/tetris.h\"", false},
      // The hosts: the host API, the bridge's host headers, their shared code.
      {"platform/desktop/desktop_host.cpp", "#include \"app/application.h\"", true},
      {"platform/desktop/desktop_host.cpp", "#include \"bridge/host_events.h\"", true},
      {"platform/desktop/desktop_host.cpp", "#include \"platform/host/host_runner.h\"", true},
      {"platform/desktop/desktop_host.cpp", "#include \"media/engine/engine.h\"", true},
      {"platform/desktop/desktop_host.cpp", "#include \"app/main_frame.h\"", false},
      {"platform/desktop/desktop_host.cpp", "#include \"bridge/jni_ctrl.h\"", false},
      {"platform/desktop/desktop_host.cpp", "#include \"platform/headless/headless_host.h\"", false},
      {"platform/host/local_game_service.cpp", "#include \"match/game_main_ui.h\"", false},
      {"platform/main.cpp", "#include \"platform/headless/headless_host.h\"", true},
      {"platform/main.cpp", "#include \"title/title.h\"", false},
      // title/ and match/ reach app/ and the rule sets through one header each.
      {"title/title.cpp", "#include \"app/process.h\"", true},
      {"title/title.cpp", "#include \"app/main_frame.h\"", false},
      {"title/title.cpp", "#include \"puzzles/registry.h\"", true},
      {"title/title.cpp", "#include \"puzzles/puyo/puyo.h\"", false},
      {"title/title.cpp", "#include \"puzzles/engine_steps.h\"", false},
      {"match/game.cpp", "#include \"save/file_manager.h\"", true},
      {"match/game.cpp", "#include \"title/title_globals.h\"", false},
      {"match/game.cpp", "#include \"puzzles/hexa/hexa.h\"", false},
      // A rule set: the contract, the shared steps, ui, profile, media, util.
      {"puzzles/tetris/tetris.cpp", "#include \"match/puzzle_process.h\"", true},
      {"puzzles/tetris/tetris.cpp", "#include \"match/stage_data.h\"", true},
      {"puzzles/tetris/tetris.cpp", "#include \"puzzles/tetris/tetris_ai.h\"", true},
      {"puzzles/tetris/tetris.cpp", "#include \"puzzles/engine_steps.h\"", true},
      {"puzzles/tetris/tetris.cpp", "#include \"ui/ui_ctrl.h\"", true},
      {"puzzles/tetris/tetris.cpp", "#include \"profile/profile.h\"", true},
      {"puzzles/tetris/tetris.cpp", "#include \"match/match_globals.h\"", false},
      {"puzzles/tetris/tetris.cpp", "#include \"puzzles/puyo/puyo.h\"", false},
      {"puzzles/tetris/tetris.cpp", "#include \"puzzles/registry.h\"", false},
      {"puzzles/tetris/tetris.cpp", "#include \"save/file_manager.h\"", false},
      {"puzzles/tetris/tetris.cpp", "#include \"app/process.h\"", false},
      {"puzzles/engine_steps.cpp", "#include \"match/puzzle_process.h\"", true},
      {"puzzles/engine_steps.cpp", "#include \"ui/ui_ctrl.h\"", false},
      {"puzzles/engine_steps.cpp", "#include \"puzzles/tetris/tetris.h\"", false},
      {"puzzles/registry.cpp", "#include \"puzzles/hexa/hexa.h\"", true},
      {"puzzles/registry.cpp", "#include \"match/game.h\"", false},
      // The lower layers.
      {"ui/option_ctrl.cpp", "#include \"app/process.h\"", true},
      {"ui/option_ctrl.cpp", "#include \"bridge/host_services.h\"", true},
      {"ui/option_ctrl.cpp", "#include \"app/app_globals.h\"", false},
      {"ui/option_ctrl.cpp", "#include \"match/game.h\"", false},
      {"save/file_manager.cpp", "#include \"profile/profile.h\"", true},
      {"save/file_manager.cpp", "#include \"ui/popup_ctrl.h\"", false},
      {"profile/profile.cpp", "#include \"util/trace.h\"", true},
      {"profile/profile.cpp", "#include \"media/sound.h\"", false},
      {"bridge/jni_ctrl.cpp", "#include \"media/engine/engine.h\"", true},
      {"bridge/jni_callbacks.cpp", "#include \"app/process.h\"", false},
      {"media/sound.cpp", "#include \"media/engine/audio.h\"", true},
      {"media/sound.cpp", "#include \"ui/ui_ctrl.h\"", false},
      {"util/paths.cpp", "#include \"media/engine/files.h\"", true},
      {"util/paths.cpp", "#include \"media/font.h\"", false},
      {"media/engine/renderer.cpp", "#include \"media/engine/device.h\"", true},
      {"media/engine/renderer.cpp", "#include \"util/trace.h\"", false},
      // A path not from the root would hide its layer.
      {"media/sound.cpp", "#include \"../ui/ui_ctrl.h\"", false},
      {"puzzles/registry.cpp", "#include \"tetris/tetris.h\"", false},
      // A bare name is the file's own directory or an outside library.
      {"ui/ui_ctrl.cpp", "#include \"option_ctrl.h\"", true},
      {"media/font.cpp", "#include \"stb_truetype.h\"", true},
      // Any spelling of the directive counts.
      {"ui/ui_ctrl.cpp", "  #  include \"app/main_frame.h\"  // why", false},
      {"ui/ui_ctrl.cpp", "#include\"app/main_frame.h\"", false},
      {"ui/ui_ctrl.cpp", "// #include \"app/main_frame.h\"", true},
      // The system headers of the backends and hosts.
      {"media/engine/device_gles2.cpp", "#include <GLES2/gl2.h>", true},
      {"media/engine/offscreen.cpp", "#include <EGL/egl.h>", true},
      {"platform/android/jni_exports.cpp", "#include <jni.h>", true},
      {"platform/web/web_host.cpp", "#include <emscripten/html5.h>", true},
      {"platform/main.cpp", "#include <SDL.h>", true},
      {"ui/ui_ctrl.cpp", "#include <SDL.h>", false},
      {"ui/ui_ctrl.cpp", "#include <SDL2/SDL_mixer.h>", false},
      {"match/game.cpp", "#include <EGL/egl.h>", false},
      {"media/graphics.cpp", "#include <GLES2/gl2.h>", false},
      {"bridge/jni_ctrl.cpp", "#include <jni.h>", false},
      {"util/trace.cpp", "#include <emscripten.h>", false},
      {"util/trace.cpp", "#include \"SDL.h\"", false},
      {"util/trace.cpp", "#include <string>", true},
  };
  for (const Case& c : cases) {
    // A new list for each case, so that one case's violation can't count against the next.
    std::vector<Violation> out;
    CheckLine(c.file, c.line, out);
    // EXPECT goes on after a failure, so one run shows every wrong case. out[0] is read only when
    // the list has an entry.
    EXPECT_EQ(out.empty(), c.allowed)
        << c.file << ": " << c.line << (out.empty() ? "" : " broke: " + out[0].rule);
  }
}

// A tree in a temporary directory: which files the scan reads.
class LayerScan : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's tree.
    root = fs::temp_directory_path() / ("sixfold_layers_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left; a missing directory is no
    // error.
    fs::remove_all(root);
  }
  void TearDown() override { fs::remove_all(root); }
  // The directories come first because ofstream doesn't create them. The temporary stream closes
  // at the end of its statement, so the text is in the file before ScanTree reads it. `rel` must
  // be relative, since an absolute path would replace root.
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel) << text;
  }
  fs::path root;
};

TEST_F(LayerScan, ReadsTheGameSourcesOnly) {
  // This line would be reported from any of the files below that carry it, so a file read by
  // mistake shows up in the list as well as in the count.
  const std::string bad = "#include \"platform/host/options.h\"\n";
  Write("app/frame.cpp", "#include \"util/trace.h\"\n" + bad);
  Write("media/engine/deep/device.h", "#pragma once\n#include \"util/trace.h\"\n");
  Write("ui/panel.hpp", "#include <SDL.h>\n");
  Write("tests/app/frame_test.cpp", bad);
  Write("tools/stagegen/main.cpp", bad);
  Write("build/gen/x.cpp", bad);
  Write("app/notes.txt", bad);
  Write("top.cpp", bad);
  const Scan scan = ScanTree(root);
  // Three of the eight files count: app/frame.cpp, media/engine/deep/device.h and ui/panel.hpp.
  // The others are outside kSourceDirs or, like app/notes.txt, have no source extension.
  EXPECT_EQ(scan.files, 3);
  // The allowed util/trace.h of app/frame.cpp must be absent, while the same header is an error
  // from media/engine.
  EXPECT_EQ(scan.List(false),
            "  app/frame.cpp -> platform/host/options.h: "
            "app/ includes the layers below it (a rule set only through puzzles/registry.h), never "
            "platform/\n"
            "  media/engine/deep/device.h -> util/trace.h: media/engine includes nothing of ours\n");
  EXPECT_EQ(scan.List(true), std::string("  ui/panel.hpp -> SDL.h: ") + kSystemRule + "\n");
}

TEST(Layers, IncludeArrowsFollowTheLayers) {
  const Scan scan = ScanTree(SIXFOLD_SOURCE_ROOT);
  // Stops the test if nothing was read: a wrong root gives no violations and would otherwise pass.
  ASSERT_GT(scan.files, 0) << "no sources under " << SIXFOLD_SOURCE_ROOT;
  EXPECT_EQ(scan.Count(false), 0u) << "include arrows against the layers:\n" << scan.List(false);
}

// Scans the same tree again but looks only at the system headers, so the two kinds of violation
// fail separately.
TEST(Layers, SystemHeadersStayInTheBackendsAndHosts) {
  const Scan scan = ScanTree(SIXFOLD_SOURCE_ROOT);
  ASSERT_GT(scan.files, 0) << "no sources under " << SIXFOLD_SOURCE_ROOT;
  EXPECT_EQ(scan.Count(true), 0u) << scan.List(true);
}

}  // namespace
