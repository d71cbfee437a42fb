package mapleday.harness;

import java.util.ArrayList;
import java.util.List;

/**
 * What the stand-in LumoraSound and LumoraAssets (each a jar of its own, so a case can run
 * without them) were asked, and how they should misbehave.
 */
public final class HostMedia {
    private static final List<String> sounds = new ArrayList<>();
    private static final List<String> soundThreads = new ArrayList<>();
    private static final List<String> reads = new ArrayList<>();
    /** The next sound call throws. */
    public static volatile boolean throwNextSound = false;

    private HostMedia() {}

    /** "playEffect(file,loop,pitch,pan,gain)", "pauseMusic()", "setMusicVolume(0.5)", ... */
    public static synchronized void sound(String call) {
        sounds.add(call);
        soundThreads.add(Thread.currentThread().getName());
        if (throwNextSound) {
            throwNextSound = false;
            throw new IllegalStateException("the host's sound failed: " + call);
        }
    }

    public static synchronized List<String> takeSounds() {
        List<String> out = new ArrayList<>(sounds);
        sounds.clear();
        return out;
    }

    public static synchronized List<String> takeSoundThreads() {
        List<String> out = new ArrayList<>(soundThreads);
        soundThreads.clear();
        return out;
    }

    public static synchronized void read(String name) { reads.add(name); }

    public static synchronized List<String> takeReads() {
        List<String> out = new ArrayList<>(reads);
        reads.clear();
        return out;
    }
}
