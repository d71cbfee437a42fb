package org.lumora.lib;

/**
 * Drives the native game library (libmapleday.so) from the host. Call start, frame and shutdown
 * from one thread, the game thread: it becomes the engine's main thread at start. Touches and
 * keys may come from any thread; from another one they arrive at the start of the game thread's
 * next frame. Pause and resume act at once on any thread (waiting at most for the frame in
 * progress), since a host stops frames in the background. Touch coordinates are surface pixels,
 * origin at the top left. The classes the host provides: docs/host.md.
 *
 * <p>From start to shutdown, a page the game opens (the privacy policy) goes to the host's
 * {@code public static void org.lumora.lib.LumoraBrowser.openPage(String address)}, on the game
 * thread; the host decides how to show it. Without that class the page is not opened. The
 * game's sounds go to org.lumora.lib.LumoraSound (without it the game is silent).
 */
public final class LumoraNative {
    private LumoraNative() {}

    public static void load() { System.loadLibrary("mapleday"); }

    /**
     * The directory holding the game's images, sounds and particle files. Without it, start
     * reads them through the host's org.lumora.lib.LumoraAssets.read(String), and refuses to
     * start (false) when that class is missing too.
     */
    public static native void setAssetRoot(String directory);
    /**
     * Fixes the seed of the game's random source for every start after it, so a run repeats
     * (the headless driver's --seed). Without it each start seeds from the system's entropy.
     */
    public static native void setSeed(int seed);
    /** The drawing surface exists; runs the start sequence. False if the game cannot start. */
    public static native boolean start(int widthPixels, int heightPixels);
    /** One frame of dt seconds (normally 1/60). */
    public static native void frame(float dt);
    /**
     * Draws the current frame (what {@link #frame} last stepped) into {@code pixels}, a direct
     * buffer of the surface size given to start, from its first byte (its position and limit are
     * neither used nor moved): rows of {@code strideBytes} (at least 4 x width), top row first,
     * 4 bytes a pixel in the memory order R, G, B, A, alpha premultiplied, the layout of an
     * ARGB_8888 bitmap's pixels ({@code Bitmap.copyPixelsFromBuffer} takes it as it is).
     * {@code changed} (length 4, may be null) receives x, y, width, height in surface pixels of
     * the smallest rectangle outside which the buffer is unchanged since the previous drawFrame
     * into the same buffer: the whole surface on the first call, after a size change or with
     * another buffer; 0, 0, 0, 0 when nothing changed. Only what changed is drawn. Call it on
     * the game thread. Returns false and writes nothing when the game is not started, the
     * buffer is not direct, is read-only or smaller than stride x height, the stride is too
     * small or {@code changed} is shorter than 4; each such refusal is logged once.
     */
    public static native boolean drawFrame(java.nio.ByteBuffer pixels, int strideBytes,
                                           int[] changed);
    public static native void touchesBegan(int[] ids, float[] xs, float[] ys);
    public static native void touchesMoved(int[] ids, float[] xs, float[] ys);
    public static native void touchesEnded(int[] ids, float[] xs, float[] ys);
    public static native void touchesCancelled(int[] ids, float[] xs, float[] ys);
    /** Key released; 6 is the back key. */
    public static native void keyReleased(int keyCode);
    /** The app goes to the background. */
    public static native void pause();
    /** The app returns to the foreground. */
    public static native void resume();
    /** The application ends; a later start begins a new one. */
    public static native void shutdown();
}
