# jni.h for the library and its host glue, as the target mapleday_jni_headers. The library is
# loaded by a JVM and links none. A cross build for Linux takes the host JDK's headers (jni_md.h
# only names the types' sizes, the same on every 64-bit Linux); an NDK has its own in the sysroot.
if(CMAKE_CROSSCOMPILING)
  find_path(JNI_INCLUDE_DIR jni.h)
  if(NOT JNI_INCLUDE_DIR)
    find_path(JNI_INCLUDE_DIR jni.h
      HINTS ENV JAVA_HOME /usr/lib/jvm/default-java PATH_SUFFIXES include
      NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  endif()
  find_path(JNI_MD_INCLUDE_DIR jni_md.h HINTS ${JNI_INCLUDE_DIR} PATH_SUFFIXES linux
    NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  set(JNI_INCLUDE_DIRS ${JNI_INCLUDE_DIR} ${JNI_MD_INCLUDE_DIR})
else()
  # the JVM too: the harness in tests/jvm runs the library in one
  find_package(JNI REQUIRED COMPONENTS JVM)
endif()
add_library(mapleday_jni_headers INTERFACE)
target_include_directories(mapleday_jni_headers INTERFACE ${JNI_INCLUDE_DIRS})
