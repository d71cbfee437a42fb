package mapleday.window;

import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.nio.IntBuffer;
import org.lumora.lib.LumoraNative;

/**
 * The game thread, as an Android host runs it: start on the surface, then at 60 Hz `frame` and
 * `drawFrame` into a direct buffer, posting only the changed rectangle. In the background (the
 * window lost the focus) no frames run. A new surface size starts the game again on that size.
 */
final class GameLoop implements Runnable {
    private static final float FRAME = 1f / 60;
    private static final long PERIOD = 1_000_000_000L / 60;

    private final GameView view;
    private final int frameLimit;  // 0: until stopped
    private volatile boolean running = true;
    private boolean background = false;  // guarded by this
    private volatile int wantWidth, wantHeight;
    private int width, height;
    private ByteBuffer pixels;
    private IntBuffer words;
    private final int[] changed = new int[4];
    private int frames = 0;
    private boolean startedOk = false;

    GameLoop(GameView view, int width, int height, int frameLimit) {
        this.view = view;
        this.wantWidth = width;
        this.wantHeight = height;
        this.frameLimit = frameLimit;
    }

    /** UI thread: the drawing area's new size. */
    void resize(int w, int h) {
        if (w > 0 && h > 0) {
            wantWidth = w;
            wantHeight = h;
        }
    }

    /** UI thread: to the background and back. Acts at once; the frames stop meanwhile. */
    synchronized void setBackground(boolean on) {
        if (frameLimit > 0) return;  // a counted run (the smoke test) ignores the focus
        if (on == background || !running) return;
        background = on;
        System.out.println("window host: to the " + (on ? "background" : "foreground"));
        if (on) LumoraNative.pause();
        else LumoraNative.resume();
        notifyAll();
    }

    synchronized void stop() {
        running = false;
        notifyAll();
    }

    int frames() { return frames; }
    boolean started() { return startedOk; }

    private void surface(int w, int h) {
        width = w;
        height = h;
        pixels = ByteBuffer.allocateDirect(w * h * 4);
        words = pixels.order(ByteOrder.BIG_ENDIAN).asIntBuffer();
    }

    @Override
    public void run() {
        surface(wantWidth, wantHeight);
        if (!LumoraNative.start(width, height)) {
            System.err.println("window host: the game did not start (is the asset folder right?)");
            return;
        }
        startedOk = true;
        long next = System.nanoTime();
        try {
            while (running) {
                synchronized (this) {
                    while (background && running) wait();
                }
                if (!running) break;
                if (wantWidth != width || wantHeight != height) {
                    surface(wantWidth, wantHeight);
                    LumoraNative.start(width, height);  // a new surface: only the size changes
                }
                LumoraNative.frame(FRAME);
                if (LumoraNative.drawFrame(pixels, width * 4, changed) && changed[2] > 0)
                    view.post(words, width, height, width, changed);
                if (++frames == frameLimit) break;
                next += PERIOD;
                long wait = next - System.nanoTime();
                if (wait > 0) Thread.sleep(wait / 1_000_000, (int) (wait % 1_000_000));
                else if (wait < -5 * PERIOD) next = System.nanoTime();  // behind: no catching up
            }
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        } finally {
            LumoraNative.shutdown();
        }
    }
}
