package org.lumora.lib;

import mapleday.harness.HostMedia;

/** A host's sound that lacks pauseMusic and setMusicVolume, and has playEffect returning void. */
public final class LumoraSound {
    private LumoraSound() {}

    public static void playEffect(String file, boolean loop, float pitch, float pan, float gain) {
        HostMedia.sound("playEffect(" + file + ")");
    }

    public static void stopAllEffects() { HostMedia.sound("stopAllEffects()"); }
    public static void pauseAllEffects() { HostMedia.sound("pauseAllEffects()"); }
    public static void resumeAllEffects() { HostMedia.sound("resumeAllEffects()"); }
    public static void resumeMusic() { HostMedia.sound("resumeMusic()"); }
    public static void setEffectsVolume(float volume) { HostMedia.sound("setEffectsVolume(" + volume + ")"); }
}
