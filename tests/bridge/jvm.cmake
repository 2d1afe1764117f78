# The JVM test: the desktop JVM host classes and the flow test compiled with
# javac, then run against the real libsixfold.so. -Xcheck:jni turns JNI
# misuse (pending exceptions, bad references) into failures. Included from
# tests/CMakeLists.txt when the library is built.
set(SIXFOLD_JVM_SOURCES
  ${CMAKE_SOURCE_DIR}/platform/android/jvm/org/sixfold/puzzles/HostActivity.java
  ${CMAKE_SOURCE_DIR}/platform/android/jvm/org/sixfold/puzzles/HostRenderer.java
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge/jvm/JvmFlowTest.java)
set(SIXFOLD_JVM_CLASSES ${CMAKE_CURRENT_BINARY_DIR}/jvm_classes)
add_custom_command(OUTPUT ${SIXFOLD_JVM_CLASSES}/JvmFlowTest.class
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SIXFOLD_JVM_CLASSES}
  COMMAND ${Java_JAVAC_EXECUTABLE} -encoding UTF-8 -Xlint:all -d ${SIXFOLD_JVM_CLASSES}
          ${SIXFOLD_JVM_SOURCES}
  DEPENDS ${SIXFOLD_JVM_SOURCES}
  COMMENT "Compiling the JVM host and its flow test")
add_custom_target(sixfold_jvm_classes ALL DEPENDS ${SIXFOLD_JVM_CLASSES}/JvmFlowTest.class)
add_dependencies(sixfold_jvm_classes sixfold_jni sixfold)

add_test(NAME bridge_jvm_flow
  COMMAND ${Java_JAVA_EXECUTABLE} -Xcheck:jni -Djava.awt.headless=true
          -cp ${SIXFOLD_JVM_CLASSES} JvmFlowTest $<TARGET_FILE:sixfold_jni> ${SIXFOLD_ASSET_DIR}
          ${CMAKE_CURRENT_BINARY_DIR}/work_jvm_flow)
set_tests_properties(bridge_jvm_flow PROPERTIES TIMEOUT 300
  FAIL_REGULAR_EXPRESSION "WARNING in native method|FATAL ERROR in native method|FAILED:")
# A sanitized library inside the JVM needs the ASan runtime loaded before
# everything else. The JVM takes its own SIGSEGVs (safepoints, null checks)
# and LeakSanitizer cannot walk its threads; the unit tests check leaks.
if(SIXFOLD_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                  OUTPUT_VARIABLE SIXFOLD_ASAN_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
  set_tests_properties(bridge_jvm_flow PROPERTIES ENVIRONMENT
    "LD_PRELOAD=${SIXFOLD_ASAN_RUNTIME};ASAN_OPTIONS=handle_segv=0:detect_leaks=0")
endif()

# The JNI host services against a stand-in JNI environment (no JVM; not a
# *_test.cpp, which the bridge binary would take without jni.h): the
# optional host method present and absent.
add_executable(jni_host_services_tests ${CMAKE_CURRENT_SOURCE_DIR}/bridge/jni_host_services_fake_env.cpp
  ${CMAKE_SOURCE_DIR}/platform/android/jni_host_services.cpp)
target_include_directories(jni_host_services_tests PRIVATE ${CMAKE_SOURCE_DIR}
  ${SIXFOLD_JNI_INCLUDE} ${SIXFOLD_JNI_MD_INCLUDE})
target_link_libraries(jni_host_services_tests PRIVATE GTest::gtest GTest::gtest_main pthread)
gtest_discover_tests(jni_host_services_tests)
