package org.lumora.lib;

import mapleday.harness.HostLog;

/** Stand-in for the host's page opener. */
public final class LumoraBrowser {
    private LumoraBrowser() {}

    public static void openPage(String address) {
        HostLog.record("org/lumora/lib/LumoraBrowser.openPage(" + address + ")");
    }
}
