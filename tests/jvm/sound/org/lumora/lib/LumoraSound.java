package org.lumora.lib;

import mapleday.harness.HostMedia;

/** The host's sound, recording every call (an Android host plays them with SoundPool). */
public final class LumoraSound {
    private static int nextId = 100;

    private LumoraSound() {}

    public static int playEffect(String file, boolean loop, float pitch, float pan, float gain) {
        HostMedia.sound("playEffect(" + file + "," + loop + "," + pitch + "," + pan + "," + gain + ")");
        return nextId++;
    }

    public static void stopAllEffects() { HostMedia.sound("stopAllEffects()"); }
    public static void pauseAllEffects() { HostMedia.sound("pauseAllEffects()"); }
    public static void resumeAllEffects() { HostMedia.sound("resumeAllEffects()"); }
    public static void pauseMusic() { HostMedia.sound("pauseMusic()"); }
    public static void resumeMusic() { HostMedia.sound("resumeMusic()"); }
    public static void setEffectsVolume(float volume) { HostMedia.sound("setEffectsVolume(" + volume + ")"); }
    public static void setMusicVolume(float volume) { HostMedia.sound("setMusicVolume(" + volume + ")"); }
}
