// The Android GL renderer that runs libsixfold.so: the surface's start,
// size and frames reach the library here, on the GL thread. Every other
// native is posted to this thread through GLSurfaceView.queueEvent.
package org.sixfold.puzzles;

import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

public final class HostRenderer implements GLSurfaceView.Renderer {
  static {
    System.loadLibrary("sixfold");
  }

  public static native void nativeSetDirs(String assets, String data);
  public static native void nativeInit(int width, int height);
  public static native boolean nativeRender();
  public static native void SetOrientationChange(int width, int height);
  public static native void nativeTouchesBegin(int id, float x, float y);
  public static native void nativeTouchesMove(int id, float x, float y);
  public static native void nativeTouchesEnd(int id, float x, float y);
  public static native void nativeOnPause();
  public static native void nativeOnResume();
  // The desktop JVM host's; a device has its own surface and never calls them.
  public static native boolean nativeOffscreen(int width, int height);
  public static native boolean nativeScreenshot(String path);
  public static native void nativeSimulatedClock(int fps);

  private final HostActivity activity;
  private final String assetDir, dataDir;
  private boolean started = false;
  private int width, height;

  HostRenderer(HostActivity activity, String assetDir, String dataDir) {
    this.activity = activity;
    this.assetDir = assetDir;
    this.dataDir = dataDir;
  }

  @Override
  public void onSurfaceCreated(GL10 gl, EGLConfig config) {
    // A re-created context (after the app came back) is told again; the
    // library starts only once.
    if (started) nativeInit(width, height);
  }

  @Override
  public void onSurfaceChanged(GL10 gl, int w, int h) {
    if (w <= 0 || h <= 0) return;
    if (!started) {
      width = w;
      height = h;
      nativeSetDirs(assetDir, dataDir);
      nativeInit(w, h);
      started = true;
    } else if (w != width || h != height) {
      width = w;
      height = h;
      SetOrientationChange(w, h);
    }
    HostActivity.setScreen(w, h);
  }

  @Override
  public void onDrawFrame(GL10 gl) {
    if (started && !nativeRender()) activity.runOnUiThread(activity::finish);
  }
}
