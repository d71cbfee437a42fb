package mapleday.harness;

/** Native test probe (libmapleday_jvm_probe.so): looks inside the loaded libmapleday.so. */
public final class Probe {
    private Probe() {}

    /** One value as JSON: a host-state variable, a shared global, or "scene", "paused",
     *  "effectsVolume", "musicVolume", "frames". */
    public static native String value(String name);
    /** Runs a demoClass operation by name; returns GetSoundDuration's result, else 0. */
    public static native float demo(String operation, boolean flag, String text);
    /** Runs a demoClass operation on a new native thread the JVM has not seen; true if that
     *  thread was detached before the call and attached during it. */
    public static native boolean demoOnNativeThread(String operation);
    /** Records "host" trace events from now on; `hostTraces` returns and clears them. */
    public static native void traceHost();
    public static native String[] hostTraces();
    /** Records touches and keys the director delivers (view points); `input` returns them. */
    public static native void recordInput();
    public static native String[] input();
    /** The game's key-value store: type "bool", "int", "float" or "string". */
    public static native String storeGet(String key, String type);
    public static native void storeSet(String key, String type, String value);
    public static native void setMusic(int value);
    /** Opens a page as the game's screens do (engine::openUrl). */
    public static native void openUrl(String address);
    /** Writes the current frame, drawn whole, as a PNG (the driver's `shot`). */
    public static native boolean shot(String path);
    /** One call of the game's audio front end ("play" returns the id; volumes take value). */
    public static native int sound(String op, String file, float value);
    /** An asset's size as the game reads it; -1 when it reads as missing. */
    public static native int assetSize(String name);
    /** The next n draws of the game's random source (32-bit values). */
    public static native int[] randomDraws(int n);
    /** Reads every host-state variable on this thread, as game code would. */
    public static native int readHostState();
    /** Sends the library's standard error (its log) to a file until `capturedLog` returns it. */
    public static native void captureLog();
    public static native String capturedLog();
    /** mapleday_draw_frame into a native buffer of `stride` x `height` bytes (none with
     *  `noBuffer`); `changed` (length 4) goes in and comes back. Null when it refused. */
    public static native byte[] drawFrameNative(int width, int height, int stride, boolean noBuffer,
                                                int[] changed);
}
