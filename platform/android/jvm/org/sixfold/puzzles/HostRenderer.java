// The desktop JVM stand-in of the Android GL renderer: the same natives,
// driven from one thread that plays the GL thread, rendering into an
// offscreen target instead of a surface.
package org.sixfold.puzzles;

public final class HostRenderer {
  private HostRenderer() {}

  public static native void nativeSetDirs(String assets, String data);
  public static native void nativeInit(int width, int height);
  public static native boolean nativeRender();
  public static native void SetOrientationChange(int width, int height);
  public static native void nativeTouchesBegin(int id, float x, float y);
  public static native void nativeTouchesMove(int id, float x, float y);
  public static native void nativeTouchesEnd(int id, float x, float y);
  public static native void nativeOnPause();
  public static native void nativeOnResume();
  // A desktop host's own: no surface, so an offscreen target; screenshots;
  // a clock that follows the frames, for runs that repeat exactly.
  public static native boolean nativeOffscreen(int width, int height);
  public static native boolean nativeScreenshot(String path);
  public static native void nativeSimulatedClock(int fps);

  private static long frames = 0;

  /** Loads libsixfold.so from `library` (JNI_OnLoad runs). */
  public static void load(String library) {
    System.load(library);
  }

  /** The offscreen target, then the game on a w x h surface. */
  public static boolean start(String assets, String data, int w, int h, boolean frameClock) {
    if (!nativeOffscreen(w, h)) return false;
    HostActivity.setScreen(w, h);
    if (frameClock) nativeSimulatedClock(60);
    nativeSetDirs(assets, data);
    nativeInit(w, h);
    return true;
  }

  /** One frame; false once the game is finishing (an activity would finish then). */
  public static boolean frame() {
    boolean go = nativeRender();
    frames++;
    HostActivity.onFrame();
    return go;
  }

  public static long frames() {
    return frames;
  }

  /** The screen turned: the target follows, then the library hears of it. */
  public static boolean rotate(int w, int h) {
    if (!nativeOffscreen(w, h)) return false;
    HostActivity.setScreen(w, h);
    SetOrientationChange(w, h);
    return true;
  }
}
