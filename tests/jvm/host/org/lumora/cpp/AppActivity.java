package org.lumora.cpp;

import mapleday.harness.HostLog;

/** Stand-in for the host's activity. */
public final class AppActivity {
    /** When set, the next call throws, as a faulty host method would. */
    public static volatile boolean throwNext = false;

    private AppActivity() {}

    private static void called(String method) {
        HostLog.record("org/lumora/cpp/AppActivity." + method);
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("host failure in " + method);
        }
    }

    public static void getInstance() { called("getInstance"); }
    public static void showMore() { called("showMore"); }
    public static void hideMore() { called("hideMore"); }
    public static void mainScreenTrue() { called("mainScreenTrue"); }
    public static void mainScreenFalse() { called("mainScreenFalse"); }
    public static void MoreAppBTNOnClickListenerF() { called("MoreAppBTNOnClickListenerF"); }
    public static void adshow() { called("adshow"); }
    public static void adhide() { called("adhide"); }
}
