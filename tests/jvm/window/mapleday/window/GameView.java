package mapleday.window;

import java.awt.Dimension;
import java.awt.Graphics;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.nio.IntBuffer;
import javax.swing.JComponent;

/**
 * The drawing surface: one surface pixel a screen pixel, origin top left. The game thread posts
 * the rectangle drawFrame said changed; the UI thread paints it. The image is guarded by its own
 * lock, never by the game's, so painting never waits for a frame.
 */
final class GameView extends JComponent {
    private final Object lock = new Object();
    private BufferedImage image;
    private int[] shown;  // the image's pixels, 0xAARRGGBB premultiplied
    private int[] row = new int[0];
    private long posted = 0;

    GameView(int width, int height) {
        setPreferredSize(new Dimension(width, height));
        setFocusable(true);
        resizeImage(width, height);
    }

    private void resizeImage(int width, int height) {
        image = new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB_PRE);
        shown = ((DataBufferInt) image.getRaster().getDataBuffer()).getData();
    }

    /**
     * Game thread: copies x, y, w, h of a frame (R, G, B, A bytes read as big-endian words, rows
     * of `stride` words) of `width` x `height` into the image, then asks for it to be painted.
     */
    void post(IntBuffer frame, int width, int height, int stride, int[] changed) {
        int x = changed[0], y0 = changed[1], w = changed[2], h = changed[3];
        synchronized (lock) {
            if (image.getWidth() != width || image.getHeight() != height)
                resizeImage(width, height);
            if (row.length < w) row = new int[w];
            for (int y = y0; y < y0 + h; ++y) {
                frame.get(y * stride + x, row, 0, w);
                int at = y * width + x;
                // R, G, B, A to A, R, G, B
                for (int i = 0; i < w; ++i) shown[at + i] = row[i] >>> 8 | row[i] << 24;
            }
            posted += (long) w * h;
        }
        repaint(x, y0, w, h);
    }

    @Override
    protected void paintComponent(Graphics g) {
        synchronized (lock) {
            g.drawImage(image, 0, 0, null);
        }
    }

    /** Pixels posted so far, and how many colours the image shows (1 = blank). */
    long postedPixels() {
        synchronized (lock) {
            return posted;
        }
    }

    boolean showsAPicture() {
        synchronized (lock) {
            for (int p : shown)
                if (p != shown[0]) return true;
            return false;
        }
    }
}
