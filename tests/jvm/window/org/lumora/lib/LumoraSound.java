package org.lumora.lib;

import java.util.concurrent.atomic.AtomicInteger;

/**
 * The window host's sound: every request the game makes is printed (the game thread calls
 * these during a frame; none of them may wait for the UI thread). A real host plays them,
 * on Android with SoundPool for effects and MediaPlayer for music.
 */
public final class LumoraSound {
    private LumoraSound() {}

    private static final AtomicInteger nextId = new AtomicInteger(1);

    private static void print(String call) { System.out.println("sound: " + call); }

    /** `file` is the name as the game loads it, relative to the assets. Returns the effect's id. */
    public static int playEffect(String file, boolean loop, float pitch, float pan, float gain) {
        int id = nextId.getAndIncrement();
        print("playEffect(" + file + ", loop " + loop + ", pitch " + pitch + ", pan " + pan
              + ", gain " + gain + ") -> " + id);
        return id;
    }

    public static void stopAllEffects() { print("stopAllEffects()"); }
    public static void pauseAllEffects() { print("pauseAllEffects()"); }
    public static void resumeAllEffects() { print("resumeAllEffects()"); }
    public static void pauseMusic() { print("pauseMusic()"); }
    public static void resumeMusic() { print("resumeMusic()"); }
    public static void setEffectsVolume(float volume) { print("setEffectsVolume(" + volume + ")"); }
    public static void setMusicVolume(float volume) { print("setMusicVolume(" + volume + ")"); }
}
