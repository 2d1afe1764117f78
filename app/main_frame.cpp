// The frame: start-up, the per-frame loop, touch routing, process and
// orientation switches.
#include "app/main_frame.h"

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "app/app_globals.h"
#include "app/host_policy.h"
#include "app/logo.h"
#include "app/process.h"
#include "app/record_hooks.h"
#include "app/stats_overlay.h"
#include "util/trace.h"
#include "match/game.h"
#include "match/game_main_ui.h"
#include "match/match_globals.h"
#include "match/puzzle_data_ctrl.h"
#include "media/animation.h"
#include "media/engine/engine.h"
#include "media/font.h"
#include "media/graphics.h"
#include "media/sound.h"
#include "media/sheets.h"
#include "bridge/jni_ctrl.h"
#include "save/file_manager.h"
#include "title/title.h"
#include "title/title_globals.h"
#include "ui/option_ctrl.h"
#include "ui/popup_ctrl.h"
#include "ui/shop_ctrl.h"
#include "ui/ui_globals.h"
#include "util/util.h"

MainFrame* g_MainFrame = nullptr;

static ProcessFactory s_factory = nullptr;

static constexpr int kBannerFrames = 159;  // last frame of the achievement banner
static constexpr int kProcTimerMax = 65535;

IProcess* CreateDefaultProcess(int state) {
  if (state == kProcTitle) return new CTitle();
  if (state == kProcGame) return new CGame();
  return nullptr;
}

IProcess* CreateProcessFor(int state) {
  if (s_factory) return s_factory(state);
  return CreateDefaultProcess(state);
}

void SetProcessFactory(ProcessFactory factory) { s_factory = factory; }

IProcess* MainFrame::CreateProcess(int state) { return CreateProcessFor(state); }
void MainFrame::SetProcessFactory(ProcessFactory factory) { ::SetProcessFactory(factory); }

MainFrame* MainFrame::create() {
  if (!engine::Renderer::Ready()) return nullptr;
  if (!g_MainFrame) g_MainFrame = new MainFrame();
  g_MainFrame->Initialize();
  return g_MainFrame;
}

void MainFrame::Initialize() {
  // 1. The image table starts empty.
  for (int i = 0; i < kImageCount; ++i) {
    if (g_Image[i] && g_Grp) g_Grp->UnloadImage(g_Image[i]);
    g_Image[i] = nullptr;
  }

  // 2. The singletons, in this order: later constructors may use earlier ones.
  if (!g_Grp) g_Grp = new Graphics();
  if (!g_Util) g_Util = new CUtil();
  if (!g_Sound) g_Sound = new Sound();
  if (!g_Font) g_Font = new Font();
  if (!g_PopupCtrl) g_PopupCtrl = new CPopupCtrl();
  if (!g_FileManager) g_FileManager = new CFileManager();
  if (!g_JniCtrl) g_JniCtrl = new CJniCtrl();
  if (!g_MainGameUICtrl) g_MainGameUICtrl = new CGameMainUI();
  if (!g_PuzzleDataCtrl) g_PuzzleDataCtrl = new CPuzzleDataCtrl();
  if (!g_ShopCtrl) g_ShopCtrl = new CShopCtrl();
  if (!g_AniMation) g_AniMation = new CAnimation();
  // Before anything can save or report: the record's files and the host's answers.
  InstallRecordHooks();
  InstallHostPolicy();

  // 3. Sheets and motions every process uses. The images of start-up, the
  // logo's loads, the title and a match are decoded on worker threads from
  // here on; until the logo's first frame is up, the ones under way are
  // handed out empty and filled when they are done (nothing draws them yet).
  // A process factory in place means the first switch is not to the title
  // (a match started from the command line, or a test's own processes).
  CLogo::PrefetchStartImages(s_factory == nullptr);
  engine::DeferUploads(true);
  g_Grp->LoadSprite(kSheetJoker, "joker");
  g_Grp->LoadSprite(kSheetBombEffect, "bombeffect");
  g_Grp->LoadSprite(kSheetDoctorBlocks, "b_doctor");
  g_Grp->LoadSprite(kSheetDoctor, "doctor");
  g_Grp->LoadSprite(kSheetDoctorBack, "doctorbg");
  g_Grp->LoadSprite(kSheetDaily, "daily");
  // The achievement banner's plate, drawn over every process.
  g_Grp->LoadSprite(kSheetPop0, "pop0");
  g_AniMation->Load(0, "joker_s0");
  g_AniMation->Load(1, "joker_s1");
  g_AniMation->Load(2, "joker_throw");

  // 4. The options read the sheets loaded above.
  if (!g_OptionCtrl) g_OptionCtrl = new COptionCtrl();

  // 5. Screen size and margins.
  g_TickTime = CUtil::_TimeGetTime();
  g_JniCtrl->GetPhoneScreenInfo();

  // 6. First-run progress: the first stage of the first five puzzles open.
  ResetClearRecords();

  // 7. The save; without one this is a first run.
  if (!g_FileManager->LoadData()) g_FirstStart = 1;

  // 8. Saves written before the sixth puzzle existed get its first stage too.
  OpenSixthPuzzle();

  // 9. The first skin of puzzles 1 to 5 is owned; items may overwrite this.
  ResetSkinRecords();
  g_FileManager->LoadItem();
  g_UserSelectPuzzleIdx = g_SelectPlayer;

  // 10.
  g_Image[2] = g_Grp->LoadImage("logo");

  // 11. Control layout, converting the old format once.
  memset(g_ControlMoveInfoX, 0, sizeof g_ControlMoveInfoX);
  memset(g_ControlMoveInfoY, 0, sizeof g_ControlMoveInfoY);
  memset(g_ControlSizeInfoX, 0, sizeof g_ControlSizeInfoX);
  memset(g_ControlSizeInfoY, 0, sizeof g_ControlSizeInfoY);
  bool layoutOk;
  if (g_FileManager->LoadNewVerSion()) {
    layoutOk = g_FileManager->LoadControlData();
  } else {
    layoutOk = g_FileManager->LoadControlDataOld();
    g_FileManager->SaveNewVersion();
  }
  if (!layoutOk) {
    g_ControlSizeInfoX[2] = 100;
    g_ControlSizeInfoX[62] = 100;
  }

  // 12. The experience bar starts where the save left it.
  g_MainGameUICtrl->shownExp = static_cast<float>(g_UserExp);
  g_MainGameUICtrl->expStep = 0;
  g_MainGameUICtrl->shownLevel = g_UserLv;

  // 13. The busy indicator and number definition 9.
  g_Grp->LoadSprite(kSheetLoading, "loading");
  g_Grp->CreateNumber(9, 9, 4, -1, -1, -1);
  engine::DeferUploads(false);

  // 14. The logo; its constructor does what Init would.
  delete g_Proc;
  g_Proc = new CLogo();
  g_ProcState = kProcLogo;
  NextState = -1;
}

int AchieveBannerX(int k) {
  if (k <= 20) return APP_WC + 25 * k - 500;  // slides in from the left
  if (k < 120) return APP_WC;
  return APP_WC + 25 * k - 3000;  // slides out to the right
}

int AchieveIconFrame(int n) {
  if (n <= 6) return 0;    // levels
  if (n <= 10) return 2;   // reward videos
  if (n >= 37 && n <= 39) return 3;  // battle
  if (n >= 40 && n <= 42) return 1;  // collection
  // 14..36 and 43 up; 11..13 name no achievement and get the same medal.
  return 4;
}

static void DrawBusyOverlay() {
  if (!g_Grp) return;
  g_Grp->FillRectAlpha(0, 0, APP_WIDTH, APP_HEIGHT, 0, 0, 0, 175);
  g_Grp->rotateAngle = (g_Util ? g_Util->GetDelay(36, 1, false) : 0) * 10;
  g_Grp->SpriteBlt(kSheetLoading, 0, APP_WC, APP_HC, 0);
  // An empty "loading" slot draws nothing and would leave the rotation for
  // whatever is drawn next.
  g_Grp->rotateAngle = 0;
}

static void DrawAchieveBanner() {
  int n = g_AchievePopupIdx;
  int k = g_AchievePopupProcCnt;
  int x = AchieveBannerX(k);
  // In landscape the result popup's star row sits at the banner's usual
  // height: the banner runs along the bottom edge there instead.
  const float y = g_bLandsCape ? APP_HEIGHT - 56.0f : 160.0f;
  if (g_Grp) g_Grp->SpriteBlt3(kSheetPop0, 5, x, y, 0.75f, 0.75f);
  // An index past the title table draws the banner without a title.
  if (g_Font && n >= 1 && n <= kAchievements) {
    // Under the plate's "ACHIEVEMENT!" label, light on its dark field.
    g_Font->SetSize(22);
    g_Font->DrawText(g_AchieveTitle[n - 1], x + 40, y + 26, 1, 255, 255, 255, 255);
  }
  if (g_Grp) g_Grp->SpriteBlt3(kSheetAchieve, AchieveIconFrame(n), x - 190, y, 0.75f, 0.75f);
}

static bool (*s_switchGate)(int state) = nullptr;

void MainFrame::SetSwitchGate(bool (*gate)(int state)) { s_switchGate = gate; }

// What a process draws as soon as it is up, decoded on the worker threads
// while its Init loads the rest: sheets parked since it last ran, or never
// loaded, come back in parallel instead of one after another on its first
// frame. Names already up cost nothing.
static void PrefetchForProcess(int state) {
  // Another factory's processes (the command line's launcher, a test's)
  // are not these: their images were decoded ahead at start-up.
  if (s_factory) return;
  static const char* const kTitle[] = {"titleback1.png", "home.png", "titleparts.png", "pop.png"};
  static const char* const kMatch[] = {"main_2.png", "pop.png", "back.png", "grid.png",
                                       "backobj.png", "object1.png"};
  std::vector<std::string> names;
  if (state == kProcTitle) names.assign(std::begin(kTitle), std::end(kTitle));
  else if (state == kProcGame) names.assign(std::begin(kMatch), std::end(kMatch));
  if (!names.empty()) engine::PrefetchImages(names);
}

static void SwitchProcess() {
  int next = NextState;
  int from = g_ProcState;
  // Cleared first, so a request made by the new process's Init is kept.
  NextState = -1;
  PrefetchForProcess(next);
  IProcess* outgoing = g_Proc;
  if (outgoing) outgoing->Free();
  g_ProcState = next;
  IProcess* created = MainFrame::CreateProcess(next);
  if (created) {
    g_Proc = created;
    delete outgoing;  // not used again after its Free
  }
  Trace("process", "\"from\": %d, \"to\": %d", from, next);
  if (g_Proc) g_Proc->Init();
  // The second switch is the first into a match (through the title or the
  // --start launcher): what was decoded ahead and not loaded by now goes.
  static int switches = 0;
  if (++switches == 2) engine::ReleasePrefetched();
}

// Sheets and images left undrawn for this many seconds give their pixels
// back (a menu's sheets while a match runs, a scene's after it closed); the
// first draw after that decodes them again. Only the tiniest stay (a
// decode of one costs less than the bookkeeping).
constexpr int kParkIdleSeconds = 3;
constexpr size_t kParkMinBytes = size_t(32) << 10;
// At least one upload a frame when any is ready; the logo's budget is larger.
constexpr double kUploadMsPerFrameAfterLogo = 2;

void MainFrame::draw() {
  g_StatsOverlay.FrameBegin();
  g_TickTime = CUtil::_TimeGetTime();
  static int sweepFrame = 0;
  if (++sweepFrame >= FIXFRAME) {
    sweepFrame = 0;
    engine::ParkIdleTextures(kParkIdleSeconds, kParkMinBytes);
  }
  // Decodes asked for ahead and not drawn yet become textures a few a
  // frame, so none waits in memory twice.
  if (g_ProcState != kProcLogo) engine::UploadPrefetched(kUploadMsPerFrameAfterLogo);
  if (g_Proc) {
    int busy = g_JniCtrl ? g_JniCtrl->Process() : 0;

    if (!g_bPause && !busy) {
      g_Proc->Process();
      if (g_AchievePopupIdx >= 1) {
        int k = g_AchievePopupProcCnt;
        g_AchievePopupProcCnt = k + 1;
        if (k >= kBannerFrames) {
          g_AchievePopupProcCnt = 0;
          g_AchievePopupIdx = 0;
        }
      }
    }

    if (g_JniCtrl) g_JniCtrl->CountFullAdCooldown();

    // Drawing goes on while paused or busy.
    if (g_Proc) g_Proc->Draw();
    if (g_PopupCtrl) {
      g_PopupCtrl->Process();
      g_PopupCtrl->Draw();
    }

    // In a match the freeze alone shows the wait.
    if (busy && g_ProcState != kProcGame) DrawBusyOverlay();

    if (g_JniCtrl) g_JniCtrl->CheckLoadFullBanner();

    if (g_AchievePopupIdx >= 1) DrawAchieveBanner();
    g_StatsOverlay.Draw();

    if (NextState != -1 && (!s_switchGate || s_switchGate(NextState))) SwitchProcess();
  }

  if (++g_ProcTimer > kProcTimerMax) g_ProcTimer = 0;
  ++g_TraceFrame;
}

// Engine location (origin bottom left) to logical pixels (origin top left).
static void ToLogical(const FrameTouch& t, int* x, int* y) {
  float mx = g_Grp ? static_cast<float>(g_Grp->marginX) : 0.0f;
  float my = g_Grp ? static_cast<float>(g_Grp->marginY) : 0.0f;
  float lx = t.x - mx;
  float ly = t.y + my;
  *x = static_cast<int>(lx);
  *y = static_cast<int>(APP_HEIGHT - ly);
}

void MainFrame::TouchesBegan(const FrameTouch* touches, int count) {
  for (int i = 0; i < count; ++i) {
    if (!g_Proc) continue;
    int x, y;
    ToLogical(touches[i], &x, &y);
    if (g_PopupCtrl && g_PopupCtrl->isPopCtrl() && g_PopupCtrl->touchIn(x, y)) continue;
    // New touches wait until the bridge's queue has drained.
    if (g_JniCtrl && g_JniCtrl->GetPendingCount() > 0) continue;
    g_Proc->TouchIn(x, y, touches[i].id);
  }
}

void MainFrame::TouchesMoved(const FrameTouch* touches, int count) {
  for (int i = 0; i < count; ++i) {
    if (!g_Proc) continue;
    int x, y;
    ToLogical(touches[i], &x, &y);
    if (g_PopupCtrl && g_PopupCtrl->touchMove(x, y)) continue;
    g_Proc->TouchMove(x, y, touches[i].id);
  }
}

void MainFrame::TouchesEnded(const FrameTouch* touches, int count) {
  for (int i = 0; i < count; ++i) {
    if (!g_Proc) continue;
    int x, y;
    ToLogical(touches[i], &x, &y);
    if (g_PopupCtrl && g_PopupCtrl->touchOut(x, y)) continue;
    g_Proc->TouchOut(x, y, touches[i].id);
  }
}

void SetProcess(int state) {
  g_OldProcState = g_ProcState;
  NextState = state;
}

void ChangeMode(int width, int height) {
  // A minimised or half-created surface reports 0 x 0; the last good size
  // stays so that nothing below divides by zero.
  if (width <= 0 || height <= 0) return;
  engine::Renderer::SetFrameSize(width, height);
  g_FitMode = false;
  bool landscape = width > height;
  if (landscape) {
    g_FitMode = width / height < 2;
    engine::Renderer::SetDesignResolution(1280, 720, g_FitMode ? engine::ResolutionPolicy::kExactFit
                                                               : engine::ResolutionPolicy::kFixedHeight);
  } else {
    g_FitMode = height / width < 2;
    engine::Renderer::SetDesignResolution(720, 1280, g_FitMode ? engine::ResolutionPolicy::kExactFit
                                                               : engine::ResolutionPolicy::kFixedWidth);
  }
  g_bLandsCape = landscape;
  APP_WIDTH = landscape ? 1280 : 720;
  APP_HEIGHT = landscape ? 720 : 1280;
  APP_WC = APP_WIDTH / 2;
  APP_HC = APP_HEIGHT / 2;
  // A desktop window changes its size, not only its orientation, so the
  // margins must follow the new surface rather than the start-up size.
  g_ScreenCX = width < height ? width : height;
  g_SCreenCY = width < height ? height : width;
  if (g_Grp) g_Grp->SetScreenRate();
  Trace("mode", "\"landscape\": %s, \"width\": %d, \"height\": %d, \"fit\": %s",
        landscape ? "true" : "false", width, height, g_FitMode ? "true" : "false");
  if (g_Proc) {
    g_Proc->SendMess(kMsgOrientation, 0, 0, 0);
    if (g_PopupCtrl) g_PopupCtrl->Landscape();
  }
}

void ReplaceProcessNow(IProcess* proc, int state) {
  if (g_Proc != proc) delete g_Proc;
  g_Proc = proc;
  g_ProcState = state;
  NextState = -1;
}
