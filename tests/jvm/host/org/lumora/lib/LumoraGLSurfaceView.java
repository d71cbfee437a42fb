package org.lumora.lib;

import mapleday.harness.HostLog;

/** Stand-in for the host's drawing view. */
public final class LumoraGLSurfaceView {
    private LumoraGLSurfaceView() {}

    public static void multitouchon() { HostLog.record("org/lumora/lib/LumoraGLSurfaceView.multitouchon"); }
    public static void multitouchoff() { HostLog.record("org/lumora/lib/LumoraGLSurfaceView.multitouchoff"); }
}
