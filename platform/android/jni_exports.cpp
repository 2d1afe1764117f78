// libsixfold.so's JNI surface: JNI_OnLoad, the HostRenderer natives (the GL
// thread's: start, frame, touches, pause and resume, orientation) and the
// HostActivity callbacks. Callbacks only queue an event; the next frame runs
// it on the GL thread. Classes live in org.sixfold.puzzles.
#include <jni.h>

#include <string>

#include "platform/android/android_host.h"
#include "platform/android/jni_host_services.h"

#define SIXFOLD_RENDERER(name) Java_org_sixfold_puzzles_HostRenderer_##name
#define SIXFOLD_ACTIVITY(name) Java_org_sixfold_puzzles_HostActivity_##name

namespace {

JniHostServices s_host;

std::string Utf(JNIEnv* env, jstring s) {
  if (!s) return std::string();
  const char* chars = env->GetStringUTFChars(s, nullptr);
  if (!chars) {
    env->ExceptionClear();
    return std::string();
  }
  std::string out(chars);
  env->ReleaseStringUTFChars(s, chars);
  return out;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return JNI_ERR;
  // Looked up here, on a thread whose class loader sees the application's
  // classes; a native thread's FindClass would not.
  if (s_host.Bind(vm, env, "org/sixfold/puzzles/HostActivity")) SetHostServices(&s_host);
  return JNI_VERSION_1_4;
}

// --- HostRenderer: the GL thread ---------------------------------------

JNIEXPORT void JNICALL SIXFOLD_RENDERER(nativeSetDirs)(JNIEnv* env, jclass, jstring assets,
                                                       jstring data) {
  AndroidSetDirs(Utf(env, assets), Utf(env, data));
}

JNIEXPORT void JNICALL SIXFOLD_RENDERER(nativeInit)(JNIEnv*, jclass, jint w, jint h) {
  AndroidSurfaceCreated(w, h);
}

JNIEXPORT jboolean JNICALL SIXFOLD_RENDERER(nativeRender)(JNIEnv*, jclass) {
  return AndroidFrame() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL SIXFOLD_RENDERER(SetOrientationChange)(JNIEnv*, jclass, jint w, jint h) {
  AndroidPost(kHostOrientation, w, h);
}

JNIEXPORT void JNICALL SIXFOLD_RENDERER(nativeTouchesBegin)(JNIEnv*, jclass, jint id, jfloat x,
                                                            jfloat y) {
  AndroidPost(kHostTouchBegan, id, 0, x, y);
}

JNIEXPORT void JNICALL SIXFOLD_RENDERER(nativeTouchesMove)(JNIEnv*, jclass, jint id, jfloat x,
                                                           jfloat y) {
  AndroidPost(kHostTouchMoved, id, 0, x, y);
}

JNIEXPORT void JNICALL SIXFOLD_RENDERER(nativeTouchesEnd)(JNIEnv*, jclass, jint id, jfloat x,
                                                          jfloat y) {
  AndroidPost(kHostTouchEnded, id, 0, x, y);
}

JNIEXPORT void JNICALL SIXFOLD_RENDERER(nativeOnPause)(JNIEnv*, jclass) {
  AndroidPost(kHostBackground);
}

JNIEXPORT void JNICALL SIXFOLD_RENDERER(nativeOnResume)(JNIEnv*, jclass) {
  AndroidPost(kHostForeground);
}

// A desktop JVM host has no GL surface: it renders offscreen.
JNIEXPORT jboolean JNICALL SIXFOLD_RENDERER(nativeOffscreen)(JNIEnv*, jclass, jint w, jint h) {
  return AndroidOffscreen(w, h) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL SIXFOLD_RENDERER(nativeScreenshot)(JNIEnv* env, jclass, jstring path) {
  return AndroidScreenshot(Utf(env, path)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL SIXFOLD_RENDERER(nativeSimulatedClock)(JNIEnv*, jclass, jint fps) {
  AndroidSimulatedClock(fps);
}

// --- HostActivity: any thread, queued ----------------------------------

JNIEXPORT void JNICALL SIXFOLD_ACTIVITY(BackKey)(JNIEnv*, jclass) { AndroidPost(kHostBackKey); }

JNIEXPORT void JNICALL SIXFOLD_ACTIVITY(nativeNotifyFinish)(JNIEnv*, jclass) {
  AndroidPost(kHostFinish);
}

JNIEXPORT void JNICALL SIXFOLD_ACTIVITY(setpause)(JNIEnv*, jclass) { AndroidPost(kHostSetPause); }

JNIEXPORT void JNICALL SIXFOLD_ACTIVITY(startAD)(JNIEnv*, jclass) { AndroidPost(kHostStartAD); }

JNIEXPORT void JNICALL SIXFOLD_ACTIVITY(endAD)(JNIEnv*, jclass) { AndroidPost(kHostEndAD); }

JNIEXPORT void JNICALL SIXFOLD_ACTIVITY(connectError)(JNIEnv*, jclass) {
  AndroidPost(kHostConnectError);
}

JNIEXPORT void JNICALL SIXFOLD_ACTIVITY(DialogMess)(JNIEnv*, jclass, jint value) {
  AndroidPost(kHostDialogMess, value);
}

JNIEXPORT void JNICALL SIXFOLD_ACTIVITY(SetLoadBanner)(JNIEnv*, jclass, jint flag) {
  AndroidPost(kHostSetLoadBanner, flag);
}

JNIEXPORT void JNICALL SIXFOLD_ACTIVITY(UploadAchieve)(JNIEnv*, jclass, jint index) {
  AndroidPost(kHostUploadAchieve, index);
}

}  // extern "C"
