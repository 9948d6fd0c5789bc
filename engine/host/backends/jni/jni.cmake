# The JNI host (engine/host/backends/jni/jni_host.*) is built where a jni.h is found: in an Android NDK build
# (the sysroot has one) or with a JDK. Without one the engine builds as before and the JNI host
# is left out. CC_JAVA_HOME also gives the JVM tests their libjvm and javac.
set(CC_JAVA_HOME "/usr/lib/jvm/java-17-openjdk-amd64" CACHE PATH "JDK for the JNI host bridge and its tests")

find_path(CC_JNI_INCLUDE_DIR jni.h HINTS ${CC_JAVA_HOME}/include)
if(CC_JNI_INCLUDE_DIR)
  target_include_directories(cc_engine SYSTEM PUBLIC ${CC_JNI_INCLUDE_DIR})
  if(EXISTS ${CC_JNI_INCLUDE_DIR}/linux)
    target_include_directories(cc_engine SYSTEM PUBLIC ${CC_JNI_INCLUDE_DIR}/linux)
  endif()
  target_compile_definitions(cc_engine PUBLIC CC_HAVE_JNI=1)
  message(STATUS "JNI host bridge: jni.h in ${CC_JNI_INCLUDE_DIR}")
else()
  message(STATUS "JNI host bridge: no jni.h found (set CC_JAVA_HOME); built without it")
endif()
