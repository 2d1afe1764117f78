// The desktop JVM stand-in of the Android activity: the same natives and the
// same static methods the library calls. Every call is recorded; the
// answers a phone would give (a video that starts and always ends, a
// sign-in, upload confirmations) come from threads of their own, as they
// would on a device.
package org.sixfold.puzzles;

import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

public final class HostActivity {
  private HostActivity() {}

  // --- Callbacks into the library (any thread; queued for the next frame) ---
  public static native void BackKey();
  public static native void nativeNotifyFinish();
  public static native void setpause();
  public static native void startAD();
  public static native void endAD();
  public static native void connectError();
  public static native void DialogMess(int value);
  public static native void SetLoadBanner(int flag);
  public static native void UploadAchieve(int index);

  /** Frames the stand-in video runs before its endAD. */
  public static volatile int videoFrames = 90;

  private static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
  private static volatile int width = 720, height = 1280;
  private static volatile boolean signedIn = false;
  private static volatile boolean online = true;
  private static volatile String failNext = null;
  private static int videoLeft = 0;  // the render thread's

  /** Every host call so far, oldest first. */
  public static List<String> calls() {
    synchronized (calls) {
      return new ArrayList<>(calls);
    }
  }

  /** The size PhoneSize reports: the surface's, turned with the screen. */
  public static void setScreen(int w, int h) {
    width = w;
    height = h;
  }

  /** Off: a sign-in is answered with connectError. */
  public static void setOnline(boolean on) {
    online = on;
  }

  /** The next call of `method` throws after it is recorded, as a broken SDK might. */
  public static void failNext(String method) {
    failNext = method;
  }

  public static boolean signedIn() {
    return signedIn;
  }

  public static boolean videoRunning() {
    return videoLeft > 0;
  }

  private static void record(String name, String call) {
    calls.add(call);
    String fail = failNext;
    if (fail != null && fail.equals(name)) {
      failNext = null;
      throw new IllegalStateException("host failure in " + name);
    }
  }

  private static String text(byte[] bytes) {
    return bytes == null ? "<null>" : new String(bytes, StandardCharsets.UTF_8);
  }

  /** Runs `r` on a thread of its own and waits, so its answer is queued before the next frame. */
  static void onHostThread(Runnable r) {
    Thread t = new Thread(r, "sixfold-host");
    t.start();
    try {
      t.join();
    } catch (InterruptedException e) {
      Thread.currentThread().interrupt();
    }
  }

  /** Once a frame, from the renderer: the stand-in video ends after its frames. */
  static void onFrame() {
    if (videoLeft > 0 && --videoLeft == 0) onHostThread(HostActivity::endAD);
  }

  // --- What the library calls (the GL thread; each returns at once) ---

  public static byte[] PhoneSize() {
    record("PhoneSize", "PhoneSize");
    return (width + ";" + height + ";").getBytes(StandardCharsets.US_ASCII);
  }

  public static void SetAdMob(int code) {
    // No advertising here: no ad ever loads, so none is ever shown.
    record("SetAdMob", "SetAdMob " + code);
  }

  public static void PlayRewardVideo() {
    record("PlayRewardVideo", "PlayRewardVideo");
    if (videoLeft > 0) return;  // the one already playing
    videoLeft = Math.max(1, videoFrames);
    onHostThread(HostActivity::startAD);
  }

  public static void ShowToast(byte[] textBytes) {
    record("ShowToast", "ShowToast " + text(textBytes));
  }

  public static void EventLog(int kind, byte[] textBytes) {
    record("EventLog", "EventLog " + kind + " " + text(textBytes));
  }

  public static void OpenSite(byte[] url) {
    // Recorded only: a test host opens nothing.
    record("OpenSite", "OpenSite " + text(url));
  }

  public static void googleConnect() {
    record("googleConnect", "googleConnect");
    // Answered either way; a sign-in left pending would freeze the game.
    onHostThread(() -> {
      if (online) signedIn = true;
      else connectError();
    });
  }

  public static int ReadyGoogle() {
    record("ReadyGoogle", "ReadyGoogle");
    return signedIn ? 1 : 0;
  }

  public static void SendShowAchievement() {
    record("SendShowAchievement", "SendShowAchievement");
  }

  public static void SendUpdateAchieve(int index, int value) {
    record("SendUpdateAchieve", "SendUpdateAchieve " + index + " " + value);
    onHostThread(() -> UploadAchieve(index));
  }

  public static void SendShowLeaderBoard() {
    record("SendShowLeaderBoard", "SendShowLeaderBoard");
  }

  public static void SendUpdateLeaderBoard(long value) {
    record("SendUpdateLeaderBoard", "SendUpdateLeaderBoard " + value);
  }
}
