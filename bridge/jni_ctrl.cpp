// The host bridge: screen size, advertising, reward videos, texts for the
// host, and the game-service request queue. Every host call is traced as a
// "host" event; the callbacks are in jni_callbacks.cpp.
#include "bridge/jni_ctrl.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "bridge/host_services.h"
#include "media/engine/engine.h"
#include "media/graphics.h"
#include "util/trace.h"
#include "util/util.h"

CJniCtrl* g_JniCtrl = nullptr;
int32_t g_BannerState = 0;
int32_t g_AdType = 0;

static HostServices* s_host = nullptr;
static HostPolicy s_policy;

void SetHostServices(HostServices* host) { s_host = host; }
HostServices* Host() { return s_host; }
void SetHostPolicy(const HostPolicy& policy) { s_policy = policy; }
const HostPolicy& Policy() { return s_policy; }

namespace {

constexpr const char* kDefaultStoreUrl = "https://play.google.com/store/apps/developer?id=Sixfold";
constexpr int kFallbackShort = 720, kFallbackLong = 1280;

// A whole field of decimal digits within 1..max, else 0.
int ScreenSide(const char* field, int max) {
  if (!field || *field < '0' || *field > '9') return 0;
  errno = 0;
  char* end = nullptr;
  long v = strtol(field, &end, 10);
  if (errno != 0 || !end || *end != 0 || v < 1 || v > max) return 0;
  return static_cast<int>(v);
}

void TraceText(const char* call, int arg, const char* bytes, int length) {
  if (!TraceOn()) return;
  char raw[CJniCtrl::kTextSize] = {};
  memcpy(raw, bytes, std::min(length, CJniCtrl::kTextSize - 1));
  char text[4 * CJniCtrl::kTextSize];
  TraceEscape(raw, text, sizeof text);
  Trace("host", "\"call\": \"%s\", \"arg\": %d, \"text\": \"%s\"", call, arg, text);
}

void TraceCall(const char* call, long long arg) {
  Trace("host", "\"call\": \"%s\", \"arg\": %lld", call, arg);
}

}  // namespace

const char* StoreUrl() {
  const char* env = getenv("SIXFOLD_STORE_URL");
  return env && *env ? env : kDefaultStoreUrl;
}

CJniCtrl::CJniCtrl() = default;

int CJniCtrl::CopyText(const char* text, char (&buf)[kTextSize]) {
  memset(buf, 0, sizeof buf);
  if (!text) return 0;
  // The host gets exactly the bytes copied, never more than the buffer holds.
  const int n = static_cast<int>(strnlen(text, kTextSize - 1));
  memcpy(buf, text, n);
  return n;
}

void CJniCtrl::GetPhoneScreenInfo() {
  Trace("host", "\"what\": \"phone size asked\"");
  if (s_host && g_Util) {
    const std::string text = s_host->PhoneSize();
    _LISTDATA list = {0, nullptr};
    // The host's bytes carry no terminator: parsed by their length.
    g_Util->ParseListData(&list, text.data(), static_cast<int>(text.size()));
    int w = list.count >= 2 ? ScreenSide(list.items[0], kMaxScreenSide) : 0;
    int h = list.count >= 2 ? ScreenSide(list.items[1], kMaxScreenSide) : 0;
    CUtil::FreeListData(&list);
    // A zero side would divide by zero in the margins; a nonsense answer
    // gets the logical screen's size instead.
    if (w == 0 || h == 0) {
      w = kFallbackShort;
      h = kFallbackLong;
      Trace("error", "\"what\": \"PhoneSize answer unusable\"");
    }
    g_ScreenCX = std::min(w, h);
    g_SCreenCY = std::max(w, h);
  }
  if (g_Grp) g_Grp->SetScreenRate();
}

void CJniCtrl::InitGooglePlayGameService() {
  engine::Log("INIT FILE");
  ClearQueue();
}

void CJniCtrl::ClearQueue() {
  memset(queue, 0, sizeof queue);
  requestCount = 0;
  requestIndex = 0;
  waitCount = 0;
  signInFrames = 0;
}

// --- Advertising -------------------------------------------------------

void CJniCtrl::SetAdmobBanner(int code) {
  g_BannerState = code;
  TraceCall("SetAdMob", code);
  if (s_host) s_host->SetAdMob(code);
}

void CJniCtrl::CheckLoadFullBanner() {
  if (reloadCooldown > 0) --reloadCooldown;
  if (fullAdLoaded) return;
  if (++loadRetryTimer >= kLoadRetryFrames) {
    loadRetryTimer = 0;
    TraceCall("SetAdMob", 4);
    if (s_host) s_host->SetAdMob(4);
  }
}

void CJniCtrl::CheckFullBanner() {
  if (fullAdCooldown < kFullAdCooldown) return;
  // The pause is suppressed only for an ad that really goes up: a flag left
  // set would swallow the next real trip to the background.
  if (fullAdLoaded && s_host) {
    suppressPause = 1;
    TraceCall("SetAdMob", 2);
    s_host->SetAdMob(2);
  }
  fullAdLoaded = 0;
  fullAdCooldown = 0;
}

void CJniCtrl::CountFullAdCooldown() {
  if (fullAdCooldown < kFullAdCooldown) ++fullAdCooldown;
}

// --- Videos and texts ------------------------------------------------------

void CJniCtrl::AdCtrl(int adType) {
  // Every caller names its purpose, so a daily video that never ended
  // cannot make the next shop or continue video pay the daily bonus.
  g_AdType = adType == kAdTypeDaily ? kAdTypeDaily : 0;
  videoRequested = true;
  TraceCall("AdCtrl", g_AdType);
  if (s_host) s_host->PlayRewardVideo();
}

void CJniCtrl::ShowToast(const char* text) {
  char buf[kTextSize];
  const int n = CopyText(text, buf);
  TraceText("ShowToast", 0, buf, n);
  if (s_host) s_host->ShowToast(buf, n);
}

void CJniCtrl::SendEventLog(int kind, const char* text) {
  char buf[kTextSize];
  const int n = CopyText(text, buf);
  TraceText("EventLog", kind, buf, n);
  if (s_host) s_host->EventLog(kind, buf, n);
}

bool CJniCtrl::OpenSite(const char* url) {
  // A cut address would open some other page: one that does not fit the
  // text argument is not sent at all.
  if (!url || !*url || strlen(url) > kTextSize - 1) {
    Trace("error", "\"what\": \"store address empty or too long\"");
    return false;
  }
  char buf[kTextSize];
  const int n = CopyText(url, buf);
  TraceText("OpenSite", 0, buf, n);
  if (s_host) s_host->OpenSite(buf, n);
  return true;
}

// --- The game-service queue --------------------------------------------------

bool CJniCtrl::Queued(int type, int argument) const {
  for (int i = requestIndex; i < requestCount; ++i)
    if (queue[i].type == type && (type != kUpdateAchieve || queue[i].argument == argument))
      return true;
  return false;
}

bool CJniCtrl::SignInPending() const { return Queued(kSignIn, 0); }

bool CJniCtrl::Append(int type, int argument, int64_t second) {
  if (requestCount >= kQueueSize) return false;
  queue[requestCount++] = {type, argument, kWaiting, second};
  return true;
}

int CJniCtrl::Insert(int type, int argument, int64_t second) {
  // With no host there is no service to wait for: nothing is queued, and
  // nothing freezes.
  if (!s_host || type < kSignIn || type > kWait) return 0;
  const bool signIn = type == kSignIn || Queued(kSignIn, 0);
  if (type == kSignIn && Queued(kSignIn, 0)) return 1;
  if (requestCount + (signIn ? 1 : 2) > kQueueSize) {
    Trace("error", "\"what\": \"game-service queue full\", \"type\": %d", type);
    return 0;
  }
  if (!signIn) {
    engine::Log("INSERT CONNECT");
    Append(kSignIn, 0, 0);
  }
  Append(type, argument, second);
  return 1;
}

int CJniCtrl::UpdateAchieve(int index, int value) {
  if (!s_host || index < 0 || index >= kAchieveSlots || value == 0) return 0;
  // The same achievement twice would report its steps twice.
  for (int i = requestIndex; i < requestCount; ++i) {
    Request& r = queue[i];
    if (r.type == kUpdateAchieve && r.argument == index && r.state == kWaiting) {
      r.second = value;
      return 1;
    }
  }
  // The last two places stay free for the wait and the achievements screen,
  // so a long list of updates never crowds out what the player asked for.
  const int need = Queued(kSignIn, 0) ? 1 : 2;
  if (requestCount + need > kQueueSize - 2) return 0;
  return Insert(kUpdateAchieve, index, value);
}

void CJniCtrl::ShowAchieve() {
  // An index the title reported already keeps its report (its steps).
  for (int i = 0; i < kAchieveSlots; ++i)
    if (Policy().achievementPending && Policy().achievementPending(i) && !Queued(kUpdateAchieve, i))
      UpdateAchieve(i, -1);
  // The wait gives queued updates time to land before the screen opens.
  bool updates = false;
  for (int i = requestIndex; i < requestCount; ++i) updates |= queue[i].type == kUpdateAchieve;
  if (updates) Insert(kWait, 0, 0);
  Insert(kShowAchieve, 0, 0);
}

void CJniCtrl::ShowLeaderBoard() { Insert(kShowBoard, 0, 0); }

void CJniCtrl::UpdateLeaderBoard() {
  Insert(kUpdateBoard, 0, Policy().leaderboardScore ? Policy().leaderboardScore() : 0);
}

void CJniCtrl::SignIn() {
  if (!s_host || s_host->ReadyGoogle() == 1) return;
  Insert(kSignIn, 0, 0);
}

void CJniCtrl::Advance() {
  ++requestIndex;
  if (requestIndex >= requestCount) ClearQueue();
}

int CJniCtrl::Process() {
  if (requestCount <= 0 || requestIndex >= requestCount) {
    if (requestCount > 0) ClearQueue();
    return 0;
  }
  const int ready = s_host ? s_host->ReadyGoogle() : 0;
  Request& r = queue[requestIndex];
  switch (r.type) {
    case kWait:
      if (r.state == kWaiting) {
        r.state = kRunning;
        waitCount = 0;
      }
      if (++waitCount >= kWaitFrames) Advance();
      break;
    case kSignIn:
      if (ready == 1) {
        Advance();
      } else if (r.state == kWaiting) {
        r.state = kRunning;
        signInFrames = 0;
        engine::Log("WAIT CONNECT");
        TraceCall("googleConnect", 0);
        if (s_host) s_host->GoogleConnect();
      } else if (++signInFrames >= kSignInTimeout) {
        // A host that never answers would freeze the game for good.
        Trace("error", "\"what\": \"sign-in timed out\"");
        OnConnectError();
      }
      break;
    case kShowAchieve:
      engine::Log("GPGS_SHOWACHIEVEMENT");
      TraceCall("SendShowAchievement", 0);
      if (s_host) s_host->SendShowAchievement();
      Advance();
      break;
    case kUpdateAchieve:
      engine::Log("GPGS_UPDATEACHIEVEMENT");
      Trace("host", "\"call\": \"SendUpdateAchieve\", \"arg\": %d, \"value\": %lld", r.argument,
            static_cast<long long>(r.second));
      if (s_host) s_host->SendUpdateAchieve(r.argument, static_cast<int>(r.second));
      Advance();
      break;
    case kShowBoard:
      engine::Log("GPGS_SHOWLEADERBOARD");
      TraceCall("SendShowLeaderBoard", 0);
      if (s_host) s_host->SendShowLeaderBoard();
      Advance();
      break;
    case kUpdateBoard:
      TraceCall("SendUpdateLeaderBoard", r.second);
      if (s_host) s_host->SendUpdateLeaderBoard(r.second);
      Advance();
      break;
    default:
      Advance();  // nothing to do for an unknown entry
      break;
  }
  return 1;
}
