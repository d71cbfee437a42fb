package org.lumora.lib;

import java.io.IOException;
import java.io.InputStream;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;
import mapleday.harness.HostMedia;

/**
 * The host's assets from its package: here a zip (the system property mapleday.package), as an
 * Android host reads them from its APK with AssetManager.open. Two names misbehave on purpose:
 * "huge.bin" is larger than the library takes, "throws.png" throws.
 */
public final class LumoraAssets {
    private static ZipFile zip;

    private LumoraAssets() {}

    public static synchronized byte[] read(String name) throws IOException {
        HostMedia.read(name);
        if (name.equals("huge.bin")) return new byte[(64 << 20) + 1];
        if (name.equals("throws.png")) throw new IOException("the package cannot be read");
        if (zip == null) zip = new ZipFile(System.getProperty("mapleday.package"));
        ZipEntry entry = zip.getEntry(name);
        if (entry == null || entry.isDirectory()) return null;
        try (InputStream in = zip.getInputStream(entry)) {
            return in.readAllBytes();
        }
    }
}
