package org.lumora.lib;

/** The window host's page opener: the address is printed, never opened. */
public final class LumoraBrowser {
    private LumoraBrowser() {}

    public static void openPage(String address) { System.out.println("page: " + address); }
}
