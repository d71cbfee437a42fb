#!/usr/bin/env bash
# The JVM window host on a build: tests/jvm/window/run.sh BUILD_DIR [WxH]  (./dev run jvm)
set -euo pipefail
build="${1:?the build folder, e.g. build/release}"
size="${2:-1024x768}"
exec java -Dsun.java2d.uiScale=1 -cp "$build/tests/jvm/mapleday_jvm_window.jar" \
  -Dmapleday.lib="$build/libmapleday.so" -Dmapleday.assets="$build/assets" \
  -Dmapleday.size="$size" mapleday.window.WindowHost
