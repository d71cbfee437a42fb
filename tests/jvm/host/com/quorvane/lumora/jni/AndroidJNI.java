package com.quorvane.lumora.jni;

import mapleday.harness.HostLog;

/** Stand-in for the host's bridge class: its static methods, and the native callbacks. */
public final class AndroidJNI {
    private AndroidJNI() {}

    public static void rateThisApp() { HostLog.record("com/quorvane/lumora/jni/AndroidJNI.rateThisApp"); }
    public static void taskbarRemoveCallback() {
        HostLog.record("com/quorvane/lumora/jni/AndroidJNI.taskbarRemoveCallback");
    }

    public static native void getMorePath(String path);
    public static native void isMoreAppShowFromService(boolean on);
    public static native void isshowFullAdAtLevelScreenFromService(boolean on);
    public static native void FullAdClosedCallback(boolean closed);
    public static native void PauseView();
    public static native void ResumeView();
    public static native void getMoreAppImgPath(String[] paths, String[] urls);
    public static native void getMoreAppBtnImgPath(String[] paths, String[] urls);
    public static native void getMoreAppExtras(int[] extras);
    public static native void ScaleMyView(String number);
}
