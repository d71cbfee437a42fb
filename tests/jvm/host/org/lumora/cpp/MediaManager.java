package org.lumora.cpp;

import mapleday.harness.HostLog;

/** Stand-in for the host's media helper: the "duration" is derived from the name. */
public final class MediaManager {
    private MediaManager() {}

    public static float getTotalDuration(String file) {
        HostLog.record("org/lumora/cpp/MediaManager.getTotalDuration(" + file + ")");
        return file.codePointCount(0, file.length()) + 0.25f;
    }
}
