// The Android activity that hosts libsixfold.so: a GLSurfaceView with the
// HostRenderer, the static methods the library calls, and the callbacks it
// receives. The library calls in on the GL thread and every method returns
// at once; UI work goes to the UI thread, and every callback into the
// library goes back through queueEvent, so it runs between frames.
//
// No advertising or game-service SDK ships with the game: ads are off, the
// reward video is a short countdown that always ends with endAD, and
// achievements and the leaderboard are kept on the device.
package org.sixfold.puzzles;

import android.app.Activity;
import android.app.AlertDialog;
import android.content.Intent;
import android.content.SharedPreferences;
import android.content.res.AssetManager;
import android.net.Uri;
import android.opengl.GLSurfaceView;
import android.os.Build;
import android.os.Bundle;
import android.os.CountDownTimer;
import android.os.VibrationEffect;
import android.os.Vibrator;
import android.util.Log;
import android.view.MotionEvent;
import android.widget.Toast;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;

public final class HostActivity extends Activity {
  private static final String TAG = "sixfold";

  public static native void BackKey();
  public static native void nativeNotifyFinish();
  public static native void setpause();
  public static native void startAD();
  public static native void endAD();
  public static native void connectError();
  public static native void DialogMess(int value);
  public static native void SetLoadBanner(int flag);
  public static native void UploadAchieve(int index);

  private static volatile HostActivity current;
  private static volatile int screenW = 720, screenH = 1280;
  private static volatile boolean videoRunning = false;
  private GLSurfaceView view;

  @Override
  protected void onCreate(Bundle saved) {
    super.onCreate(saved);
    current = this;
    File assets = new File(getFilesDir(), "assets");
    unpackAssets(assets);
    view = new GLSurfaceView(this);
    view.setEGLContextClientVersion(2);
    view.setPreserveEGLContextOnPause(true);
    view.setRenderer(new HostRenderer(this, assets.getPath(), getFilesDir().getPath() + "/"));
    setContentView(view);
  }

  @Override
  protected void onPause() {
    view.queueEvent(HostRenderer::nativeOnPause);
    view.onPause();
    super.onPause();
  }

  @Override
  protected void onResume() {
    super.onResume();
    view.onResume();
    view.queueEvent(HostRenderer::nativeOnResume);
  }

  @Override
  protected void onDestroy() {
    view.queueEvent(HostActivity::nativeNotifyFinish);
    if (current == this) current = null;
    super.onDestroy();
  }

  @Override
  public void onBackPressed() {
    view.queueEvent(HostActivity::BackKey);
  }

  @Override
  public boolean onTouchEvent(MotionEvent e) {
    final int action = e.getActionMasked();
    final int index = e.getActionIndex();
    switch (action) {
      case MotionEvent.ACTION_DOWN:
      case MotionEvent.ACTION_POINTER_DOWN:
      case MotionEvent.ACTION_UP:
      case MotionEvent.ACTION_POINTER_UP:
      case MotionEvent.ACTION_CANCEL: {
        final int id = e.getPointerId(index);
        final float x = e.getX(index), y = e.getY(index);
        final boolean down = action == MotionEvent.ACTION_DOWN || action == MotionEvent.ACTION_POINTER_DOWN;
        view.queueEvent(() -> {
          if (down) HostRenderer.nativeTouchesBegin(id, x, y);
          else HostRenderer.nativeTouchesEnd(id, x, y);
        });
        return true;
      }
      case MotionEvent.ACTION_MOVE:
        for (int i = 0; i < e.getPointerCount(); ++i) {
          final int id = e.getPointerId(i);
          final float x = e.getX(i), y = e.getY(i);
          view.queueEvent(() -> HostRenderer.nativeTouchesMove(id, x, y));
        }
        return true;
      default:
        return super.onTouchEvent(e);
    }
  }

  static void setScreen(int w, int h) {
    screenW = w;
    screenH = h;
  }

  private static void onUi(java.util.function.Consumer<HostActivity> work) {
    HostActivity a = current;
    if (a != null) a.runOnUiThread(() -> work.accept(a));
  }

  private static void toLibrary(Runnable r) {
    HostActivity a = current;
    if (a != null) a.view.queueEvent(r);
  }

  // --- What the library calls (GL thread; returns at once) ---

  public static byte[] PhoneSize() {
    return (screenW + ";" + screenH + ";").getBytes(StandardCharsets.US_ASCII);
  }

  public static void SetAdMob(int code) {
    // No ad provider: nothing loads, so the library never asks to show one.
  }

  public static void PlayRewardVideo() {
    if (videoRunning) return;
    videoRunning = true;
    onUi(a -> {
      toLibrary(HostActivity::startAD);
      final Toast t = Toast.makeText(a, "Reward video...", Toast.LENGTH_SHORT);
      t.show();
      // Always ends: the game stays paused until it does.
      new CountDownTimer(3000, 1000) {
        @Override
        public void onTick(long left) {}

        @Override
        public void onFinish() {
          videoRunning = false;
          toLibrary(HostActivity::endAD);
        }
      }.start();
    });
  }

  public static void ShowToast(byte[] text) {
    final String s = new String(text, StandardCharsets.UTF_8);
    onUi(a -> Toast.makeText(a, s, Toast.LENGTH_SHORT).show());
  }

  public static void EventLog(int kind, byte[] text) {
    Log.i(TAG, "event " + kind + " " + new String(text, StandardCharsets.UTF_8));
  }

  public static void OpenSite(byte[] url) {
    final String s = new String(url, StandardCharsets.UTF_8);
    if (!s.startsWith("https://")) return;
    onUi(a -> {
      try {
        a.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(s)));
      } catch (RuntimeException e) {
        Log.w(TAG, "no browser for the store page", e);
      }
    });
  }

  public static void googleConnect() {
    // The service on the device is always there: signed in from the start.
  }

  public static int ReadyGoogle() {
    return 1;
  }

  private static SharedPreferences progress(HostActivity a) {
    return a.getSharedPreferences("game_service", MODE_PRIVATE);
  }

  public static void SendShowAchievement() {
    onUi(a -> {
      SharedPreferences p = progress(a);
      StringBuilder list = new StringBuilder();
      for (int i = 1; i < 50; ++i) {
        int steps = p.getInt("a" + i, 0);
        if (steps != 0) list.append("#").append(i).append(steps < 0 ? "  unlocked" : "  " + steps).append('\n');
      }
      new AlertDialog.Builder(a).setTitle("Achievements")
          .setMessage(list.length() == 0 ? "None yet" : list.toString())
          .setPositiveButton(android.R.string.ok, null).show();
    });
  }

  public static void SendUpdateAchieve(int index, int value) {
    onUi(a -> {
      SharedPreferences p = progress(a);
      int steps = p.getInt("a" + index, 0);
      if (steps >= 0) steps = value < 0 ? -1 : steps + value;
      p.edit().putInt("a" + index, steps).apply();
      toLibrary(() -> UploadAchieve(index));
    });
  }

  public static void SendShowLeaderBoard() {
    onUi(a -> new AlertDialog.Builder(a).setTitle("Leaderboard")
        .setMessage("Best: " + progress(a).getLong("best", 0))
        .setPositiveButton(android.R.string.ok, null).show());
  }

  public static void SendUpdateLeaderBoard(long value) {
    onUi(a -> {
      SharedPreferences p = progress(a);
      if (value > p.getLong("best", 0)) p.edit().putLong("best", value).apply();
    });
  }

  // Optional for the library (it skips a host without it): a short pattern,
  // milliseconds on, off, on..., at most a fraction of a second.
  public static void Vibrate(int[] pattern) {
    if (pattern == null || pattern.length == 0) return;
    onUi(a -> {
      Vibrator v = (Vibrator) a.getSystemService(VIBRATOR_SERVICE);
      if (v == null || !v.hasVibrator()) return;
      long[] timings = new long[pattern.length + 1];  // starts with the wait before the first pulse
      for (int i = 0; i < pattern.length; ++i) timings[i + 1] = Math.max(0, pattern[i]);
      if (Build.VERSION.SDK_INT >= 26) v.vibrate(VibrationEffect.createWaveform(timings, -1));
      else v.vibrate(timings, -1);
    });
  }

  // The engine reads its assets from a directory: the APK's are copied out
  // once per version of the app.
  private void unpackAssets(File target) {
    File stamp = new File(target, ".version");
    String version = String.valueOf(getApplicationInfo().sourceDir.hashCode())
        + "-" + new File(getApplicationInfo().sourceDir).lastModified();
    try {
      if (stamp.isFile() && version.equals(new String(readAll(new java.io.FileInputStream(stamp)),
                                                      StandardCharsets.UTF_8))) {
        return;
      }
      copyTree(getAssets(), "", target);
      try (OutputStream out = new FileOutputStream(stamp)) {
        out.write(version.getBytes(StandardCharsets.UTF_8));
      }
    } catch (IOException e) {
      Log.e(TAG, "could not unpack the assets", e);
    }
  }

  private static void copyTree(AssetManager am, String path, File target) throws IOException {
    String[] names = am.list(path);
    if (names == null || names.length == 0) {
      target.getParentFile().mkdirs();
      try (InputStream in = am.open(path); OutputStream out = new FileOutputStream(target)) {
        byte[] buf = new byte[65536];
        for (int n; (n = in.read(buf)) > 0;) out.write(buf, 0, n);
      }
      return;
    }
    target.mkdirs();
    for (String name : names)
      copyTree(am, path.isEmpty() ? name : path + "/" + name, new File(target, name));
  }

  private static byte[] readAll(InputStream in) throws IOException {
    try (InputStream s = in) {
      java.io.ByteArrayOutputStream out = new java.io.ByteArrayOutputStream();
      byte[] buf = new byte[4096];
      for (int n; (n = s.read(buf)) > 0;) out.write(buf, 0, n);
      return out.toByteArray();
    }
  }
}
