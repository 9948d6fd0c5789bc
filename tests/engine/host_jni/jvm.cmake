# The JVM tests (the JNI host, and the advertising front over it) run against a real JVM: they
# link libjvm and load Java classes compiled here (the engine's message class, the host activity
# contract and a test activity). Without a JDK the test programs still build and report their
# tests as skipped.
set(cc_jvm_tests test_engine_host_jni test_game_ads_jni)
find_library(CC_JVM_LIBRARY jvm HINTS ${CC_JAVA_HOME}/lib/server NO_DEFAULT_PATH)
find_program(CC_JAVAC javac HINTS ${CC_JAVA_HOME}/bin NO_DEFAULT_PATH)
if(CC_JNI_INCLUDE_DIR AND CC_JVM_LIBRARY AND CC_JAVAC)
  set(classes ${CMAKE_BINARY_DIR}/host_jni_classes)
  set(java_sources
      ${CMAKE_SOURCE_DIR}/engine/host/backends/jni/java/cabinetcatch/host/HostMessages.java
      ${CMAKE_SOURCE_DIR}/android/src/cabinetcatch/host/HostActivityContract.java
      ${CMAKE_CURRENT_LIST_DIR}/java/cabinetcatch/host/test/TestHostActivity.java)
  add_custom_command(
    OUTPUT ${classes}/classes.stamp
    COMMAND ${CC_JAVAC} -encoding UTF-8 --release 17 -Xlint:all -Werror -d ${classes} ${java_sources}
    COMMAND ${CMAKE_COMMAND} -E touch ${classes}/classes.stamp
    DEPENDS ${java_sources}
    COMMENT "Compiling the Java classes of the JVM tests")
  add_custom_target(host_jni_classes DEPENDS ${classes}/classes.stamp)
  foreach(test ${cc_jvm_tests})
    if(TARGET ${test})
      add_dependencies(${test} host_jni_classes)
      target_link_libraries(${test} PRIVATE ${CC_JVM_LIBRARY})
      target_compile_definitions(${test} PRIVATE CC_TEST_JVM=1 CC_HOST_JNI_CLASSES="${classes}")
    endif()
  endforeach()
endif()
