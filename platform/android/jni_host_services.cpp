// HostActivity's static methods through JNI. Every local reference is
// deleted at once: the GL thread of a desktop JVM host may stay inside one
// native call for a long time, and the local table would fill.
#include "platform/android/jni_host_services.h"

#include <pthread.h>

#include <algorithm>

namespace {

// A PhoneSize answer is a few digits; anything longer is not read whole.
constexpr jsize kMaxPhoneSize = 256;
// A vibration pattern handed on: a few short values.
constexpr int kMaxVibratePulses = 8;
constexpr int kMaxVibrateMs = 1000;

// Clears a pending exception; true when there was one.
bool Cleared(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

// A null ID marks a missing method. Callers test the ID before they ask for an env, so one absent
// method does not disable the others.
jmethodID Method(JNIEnv* env, jclass cls, const char* name, const char* sig) {
  jmethodID m = env->GetStaticMethodID(cls, name, sig);
  // A missing method leaves NoSuchMethodError pending; the call is skipped.
  if (Cleared(env)) return nullptr;
  return m;
}

// Threads this library attached are detached when they end.
pthread_key_t s_attachedKey;
// pthread_once lets several threads attach at the same moment and still create a single key.
pthread_once_t s_keyOnce = PTHREAD_ONCE_INIT;
JavaVM* s_vmForDetach = nullptr;

// Runs as the key's destructor on the ending thread itself, which is the one DetachCurrentThread
// acts on. The VM sits in a static because a destructor receives only the key's value, not the
// object.
void DetachAtExit(void*) {
  if (s_vmForDetach) s_vmForDetach->DetachCurrentThread();
}

void MakeKey() { pthread_key_create(&s_attachedKey, DetachAtExit); }

}  // namespace

bool JniHostServices::Bind(JavaVM* vm, JNIEnv* env, const char* className) {
  vm_ = vm;
  s_vmForDetach = vm;
  jclass local = env->FindClass(className);
  if (Cleared(env) || !local) return false;
  class_ = static_cast<jclass>(env->NewGlobalRef(local));
  env->DeleteLocalRef(local);
  if (!class_) return false;
  phoneSize_ = Method(env, class_, "PhoneSize", "()[B");
  setAdMob_ = Method(env, class_, "SetAdMob", "(I)V");
  playRewardVideo_ = Method(env, class_, "PlayRewardVideo", "()V");
  showToast_ = Method(env, class_, "ShowToast", "([B)V");
  eventLog_ = Method(env, class_, "EventLog", "(I[B)V");
  openSite_ = Method(env, class_, "OpenSite", "([B)V");
  googleConnect_ = Method(env, class_, "googleConnect", "()V");
  readyGoogle_ = Method(env, class_, "ReadyGoogle", "()I");
  showAchievement_ = Method(env, class_, "SendShowAchievement", "()V");
  updateAchieve_ = Method(env, class_, "SendUpdateAchieve", "(II)V");
  showLeaderBoard_ = Method(env, class_, "SendShowLeaderBoard", "()V");
  updateLeaderBoard_ = Method(env, class_, "SendUpdateLeaderBoard", "(J)V");
  // Optional: hosts built before it (or for devices without a motor) lack it.
  vibrate_ = Method(env, class_, "Vibrate", "([I)V");
  return true;
}

JNIEnv* JniHostServices::Env() {
  if (!vm_) return nullptr;
  JNIEnv* env = nullptr;
  // An env belongs to one thread: asked for on every call, never kept.
  if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) return env;
  // GetEnv fails for a thread the VM does not know yet, so it is attached here.
  if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
  pthread_once(&s_keyOnce, MakeKey);
  // A key's destructor runs only for a non-null value, so storing env arms the detach for this
  // thread. A thread that was already attached returned above and is not detached by this code.
  pthread_setspecific(s_attachedKey, env);
  return env;
}

void JniHostServices::CallVoid(jmethodID m) {
  JNIEnv* env = m ? Env() : nullptr;
  if (!env) return;
  env->CallStaticVoidMethod(class_, m);
  Cleared(env);
}

// withKind must agree with the signature behind m, since JNI does not check variadic arguments:
// true for (I[B)V, false for ([B)V.
void JniHostServices::CallBytes(jmethodID m, bool withKind, int kind, const char* bytes,
                                int length) {
  JNIEnv* env = m ? Env() : nullptr;
  if (!env) return;
  // A negative length counts as 0, so Java gets an empty array rather than null.
  const jsize n = std::max(0, length);
  jbyteArray array = env->NewByteArray(n);
  if (Cleared(env) || !array) return;
  if (n > 0) env->SetByteArrayRegion(array, 0, n, reinterpret_cast<const jbyte*>(bytes));
  // A failed copy skips the call but still reaches the delete below.
  if (!Cleared(env)) {
    if (withKind) env->CallStaticVoidMethod(class_, m, static_cast<jint>(kind), array);
    else env->CallStaticVoidMethod(class_, m, array);
    Cleared(env);
  }
  env->DeleteLocalRef(array);
}

std::string JniHostServices::PhoneSize() {
  JNIEnv* env = phoneSize_ ? Env() : nullptr;
  if (!env) return std::string();
  jobject result = env->CallStaticObjectMethod(class_, phoneSize_);
  if (Cleared(env) || !result) return std::string();
  jbyteArray array = static_cast<jbyteArray>(result);
  // The bytes carry no terminator: exactly the array's length is read.
  const jsize n = std::min(env->GetArrayLength(array), kMaxPhoneSize);
  // Sized first, then filled in place: an array of 300 bytes gives n = 256 and the rest is
  // dropped.
  std::string text(static_cast<size_t>(n), '\0');
  if (n > 0) env->GetByteArrayRegion(array, 0, n, reinterpret_cast<jbyte*>(&text[0]));
  // After a failed copy the string would hold zero bytes, so it becomes empty, the same as no
  // answer.
  if (Cleared(env)) text.clear();
  env->DeleteLocalRef(array);
  return text;
}

void JniHostServices::SetAdMob(int code) {
  JNIEnv* env = setAdMob_ ? Env() : nullptr;
  if (!env) return;
  env->CallStaticVoidMethod(class_, setAdMob_, static_cast<jint>(code));
  Cleared(env);
}

void JniHostServices::PlayRewardVideo() { CallVoid(playRewardVideo_); }

void JniHostServices::ShowToast(const char* bytes, int length) {
  CallBytes(showToast_, false, 0, bytes, length);
}

void JniHostServices::EventLog(int kind, const char* bytes, int length) {
  CallBytes(eventLog_, true, kind, bytes, length);
}

void JniHostServices::OpenSite(const char* bytes, int length) {
  CallBytes(openSite_, false, 0, bytes, length);
}

void JniHostServices::GoogleConnect() { CallVoid(googleConnect_); }

// Reduces the answer to 0 or 1: a missing method, no env, an exception or a value such as 2 all
// give 0.
int JniHostServices::ReadyGoogle() {
  JNIEnv* env = readyGoogle_ ? Env() : nullptr;
  if (!env) return 0;
  const jint ready = env->CallStaticIntMethod(class_, readyGoogle_);
  if (Cleared(env)) return 0;
  return ready == 1 ? 1 : 0;
}

void JniHostServices::SendShowAchievement() { CallVoid(showAchievement_); }

void JniHostServices::SendUpdateAchieve(int index, int value) {
  JNIEnv* env = updateAchieve_ ? Env() : nullptr;
  if (!env) return;
  env->CallStaticVoidMethod(class_, updateAchieve_, static_cast<jint>(index),
                            static_cast<jint>(value));
  Cleared(env);
}

void JniHostServices::SendShowLeaderBoard() { CallVoid(showLeaderBoard_); }

void JniHostServices::SendUpdateLeaderBoard(int64_t value) {
  JNIEnv* env = updateLeaderBoard_ ? Env() : nullptr;
  if (!env) return;
  // The cast matters: the J parameter is read from the variadic arguments as 64 bits.
  env->CallStaticVoidMethod(class_, updateLeaderBoard_, static_cast<jlong>(value));
  Cleared(env);
}

void JniHostServices::Vibrate(int /*board*/, const int* ms, int count) {
  // A phone has one motor: whose board it was does not matter.
  JNIEnv* env = vibrate_ && ms && count > 0 ? Env() : nullptr;
  if (!env) return;
  const jsize n = std::min(count, kMaxVibratePulses);
  jint values[kMaxVibratePulses];
  for (jsize i = 0; i < n; ++i) values[i] = static_cast<jint>(std::clamp(ms[i], 0, kMaxVibrateMs));
  jintArray array = env->NewIntArray(n);
  if (Cleared(env) || !array) return;
  env->SetIntArrayRegion(array, 0, n, values);
  if (!Cleared(env)) {
    env->CallStaticVoidMethod(class_, vibrate_, array);
    Cleared(env);
  }
  env->DeleteLocalRef(array);
}
