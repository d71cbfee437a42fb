package org.lumora.lib;

import mapleday.harness.HostLog;

/** Stand-in for the host's advertisement activity (kept in its own jar so a run can lack it). */
public final class VixActivity {
    private VixActivity() {}

    public static void showInterstitialAd() { HostLog.record("org/lumora/lib/VixActivity.showInterstitialAd"); }
}
