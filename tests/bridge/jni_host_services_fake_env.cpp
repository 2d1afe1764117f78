// The JNI host services against a stand-in JNI environment: a host class
// without the optional Vibrate method binds, leaves no exception pending and
// is never asked to vibrate; one with it gets the pattern as an int array,
// bounded. (The real JVM runs the rest in JvmFlowTest.)
#include "platform/android/jni_host_services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// What the stand-in JVM has and saw.
struct FakeJvm {
  std::set<std::string> methods;  // "name sig" of the host class
  bool pending = false;           // an exception waits
  int voidCalls = 0;
  std::string lastCall;
  std::vector<jint> lastInts;
  std::vector<jint> arrayInts;
} g_jvm;

_jobject g_class, g_array;
std::vector<std::string> g_names;  // the method IDs point into this

jclass FindClass(JNIEnv*, const char*) { return static_cast<jclass>(&g_class); }
jboolean ExceptionCheck(JNIEnv*) { return g_jvm.pending ? JNI_TRUE : JNI_FALSE; }
void ExceptionClear(JNIEnv*) { g_jvm.pending = false; }
jobject NewGlobalRef(JNIEnv*, jobject o) { return o; }
void DeleteLocalRef(JNIEnv*, jobject) {}
// An unknown name or signature behaves as in a real JVM: null comes back and an exception stays
// pending until ExceptionClear. A known one gets its index in g_names plus one, so the first ID is
// 1 and no valid ID equals null.
jmethodID GetStaticMethodID(JNIEnv*, jclass, const char* name, const char* sig) {
  const std::string key = std::string(name) + " " + sig;
  if (!g_jvm.methods.count(key)) {
    g_jvm.pending = true;  // NoSuchMethodError
    return nullptr;
  }
  for (size_t i = 0; i < g_names.size(); ++i)
    if (g_names[i] == key) return reinterpret_cast<jmethodID>(i + 1);
  g_names.push_back(key);
  return reinterpret_cast<jmethodID>(g_names.size());
}
// Undoes the plus one of GetStaticMethodID to find the name: ID 3 is g_names[2]. The arguments are
// not read, so an array is seen only through arrayInts.
void CallStaticVoidMethodV(JNIEnv*, jclass, jmethodID m, va_list) {
  ++g_jvm.voidCalls;
  g_jvm.lastCall = g_names[reinterpret_cast<size_t>(m) - 1];
  g_jvm.lastInts = g_jvm.arrayInts;
}
jintArray NewIntArray(JNIEnv*, jsize n) {
  g_jvm.arrayInts.assign(static_cast<size_t>(n), 0);
  return static_cast<jintArray>(&g_array);
}
void SetIntArrayRegion(JNIEnv*, jintArray, jsize start, jsize n, const jint* v) {
  // at() throws on an index outside the array, so a region larger than the NewIntArray size fails
  // the test instead of writing past the end.
  for (jsize i = 0; i < n; ++i) g_jvm.arrayInts.at(static_cast<size_t>(start + i)) = v[i];
}

JNINativeInterface_ MakeFunctions() {
  JNINativeInterface_ f;
  std::memset(&f, 0, sizeof f);
  f.FindClass = FindClass;
  f.ExceptionCheck = ExceptionCheck;
  f.ExceptionClear = ExceptionClear;
  f.NewGlobalRef = NewGlobalRef;
  f.DeleteLocalRef = DeleteLocalRef;
  f.GetStaticMethodID = GetStaticMethodID;
  // The C++ wrapper CallStaticVoidMethod packs its variadic arguments and forwards to this V
  // entry, so the plain entry can stay null.
  f.CallStaticVoidMethodV = CallStaticVoidMethodV;
  f.NewIntArray = NewIntArray;
  f.SetIntArrayRegion = SetIntArrayRegion;
  return f;
}
JNINativeInterface_ g_functions = MakeFunctions();
JNIEnv g_env = {&g_functions};

jint GetEnv(JavaVM*, void** env, jint) {
  *env = &g_env;
  // JNI_OK tells the caller that its thread is already attached; AttachCurrentThread is null in
  // this table.
  return JNI_OK;
}
JNIInvokeInterface_ MakeInvoke() {
  JNIInvokeInterface_ i;
  std::memset(&i, 0, sizeof i);
  i.GetEnv = GetEnv;
  return i;
}
JNIInvokeInterface_ g_invoke = MakeInvoke();
JavaVM g_vm = {&g_invoke};

const char* const kTwelve[] = {
    "PhoneSize ()[B",         "SetAdMob (I)V",        "PlayRewardVideo ()V",
    "ShowToast ([B)V",        "EventLog (I[B)V",      "OpenSite ([B)V",
    "googleConnect ()V",      "ReadyGoogle ()I",      "SendShowAchievement ()V",
    "SendUpdateAchieve (II)V", "SendShowLeaderBoard ()V", "SendUpdateLeaderBoard (J)V",
};

class JniHostServicesTest : public ::testing::Test {
 protected:
  void Use(bool withVibrate) {
    // Clears the record of the previous test but leaves g_names alone, so IDs handed out earlier
    // still name the same methods.
    g_jvm = FakeJvm();
    g_jvm.methods.insert(std::begin(kTwelve), std::end(kTwelve));
    if (withVibrate) g_jvm.methods.insert("Vibrate ([I)V");
    ASSERT_TRUE(host.Bind(&g_vm, &g_env, "org/sixfold/puzzles/HostActivity"));
    // Without Vibrate its lookup sets pending, so this holds only if Bind clears the exception
    // after the failed lookup.
    EXPECT_FALSE(g_jvm.pending) << "a lookup left an exception pending";
  }
  JniHostServices host;
};

TEST_F(JniHostServicesTest, AHostWithoutVibrateIsSkippedSilently) {
  Use(false);
  EXPECT_FALSE(host.HasVibrate());
  const int pattern[] = {25, 45, 25};
  host.Vibrate(0, pattern, 3);
  EXPECT_EQ(g_jvm.voidCalls, 0);
  EXPECT_FALSE(g_jvm.pending);
  host.SendShowLeaderBoard();  // the other calls still go
  EXPECT_EQ(g_jvm.lastCall, "SendShowLeaderBoard ()V");
}

TEST_F(JniHostServicesTest, AHostWithVibrateGetsThePatternBounded) {
  Use(true);
  EXPECT_TRUE(host.HasVibrate());
  const int pattern[] = {25, 45, 25};
  host.Vibrate(1, pattern, 3);
  EXPECT_EQ(g_jvm.lastCall, "Vibrate ([I)V");
  EXPECT_EQ(g_jvm.lastInts, (std::vector<jint>{25, 45, 25}));
  // Twelve entries come back as eight, with -5 raised to 0 and 99999 lowered to 1000.
  const int hostile[12] = {-5, 99999, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
  host.Vibrate(0, hostile, 12);
  ASSERT_EQ(g_jvm.lastInts.size(), 8u);
  EXPECT_EQ(g_jvm.lastInts[0], 0);
  EXPECT_EQ(g_jvm.lastInts[1], 1000);
  // Taken after the calls above, so the empty and null patterns must add nothing to it.
  const int calls = g_jvm.voidCalls;
  host.Vibrate(0, pattern, 0);
  host.Vibrate(0, nullptr, 3);
  EXPECT_EQ(g_jvm.voidCalls, calls) << "nothing to play";
}

}  // namespace
