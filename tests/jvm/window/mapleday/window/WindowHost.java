package mapleday.window;

import java.awt.GraphicsEnvironment;
import java.awt.event.ComponentAdapter;
import java.awt.event.ComponentEvent;
import java.awt.event.KeyAdapter;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.WindowAdapter;
import java.awt.event.WindowEvent;
import javax.swing.JFrame;
import javax.swing.SwingUtilities;
import org.lumora.lib.LumoraNative;

/**
 * A window host on the JVM, built as an Android host is: libmapleday.so plays the game; a game
 * thread (GameLoop) runs the frames and posts what changed; the UI thread turns the mouse into
 * touches (surface pixels, origin top left), Escape into the back key, and the window's focus
 * into background and foreground. Sound requests are printed (org.lumora.lib.LumoraSound).
 *
 * <p>System properties: mapleday.lib (the library's path), mapleday.assets (the asset folder),
 * mapleday.size (WxH, default 1024x768), mapleday.frames (stop after that many frames and check
 * that a picture was shown; for a smoke test). Exit status 77 when there is no display.
 */
public final class WindowHost {
    private WindowHost() {}

    private static final int[] FINGER = {0};

    private static void touch(char phase, MouseEvent e) {
        float[] x = {e.getX()}, y = {e.getY()};
        switch (phase) {
            case 'b' -> LumoraNative.touchesBegan(FINGER, x, y);
            case 'm' -> LumoraNative.touchesMoved(FINGER, x, y);
            default -> LumoraNative.touchesEnded(FINGER, x, y);
        }
    }

    public static void main(String[] args) throws Exception {
        if (GraphicsEnvironment.isHeadless()) {
            System.err.println("window host: no display (set DISPLAY, or run it under xvfb-run)");
            System.exit(77);
        }
        String[] size = System.getProperty("mapleday.size", "1024x768").split("x");
        int width = Integer.parseInt(size[0]), height = Integer.parseInt(size[1]);
        int frameLimit = Integer.getInteger("mapleday.frames", 0);
        System.load(new java.io.File(System.getProperty("mapleday.lib")).getAbsolutePath());
        LumoraNative.setAssetRoot(System.getProperty("mapleday.assets"));

        GameView view = new GameView(width, height);
        GameLoop loop = new GameLoop(view, width, height, frameLimit);
        Thread game = new Thread(loop, "game");
        JFrame frame = new JFrame("Mapleday");
        SwingUtilities.invokeAndWait(() -> {
            frame.setDefaultCloseOperation(JFrame.DO_NOTHING_ON_CLOSE);
            frame.add(view);
            frame.pack();
            frame.setLocationRelativeTo(null);
            MouseAdapter mouse = new MouseAdapter() {
                @Override public void mousePressed(MouseEvent e) { touch('b', e); }
                @Override public void mouseDragged(MouseEvent e) { touch('m', e); }
                @Override public void mouseReleased(MouseEvent e) { touch('e', e); }
            };
            view.addMouseListener(mouse);
            view.addMouseMotionListener(mouse);
            view.addKeyListener(new KeyAdapter() {
                @Override public void keyReleased(KeyEvent e) {
                    if (e.getKeyCode() == KeyEvent.VK_ESCAPE) LumoraNative.keyReleased(6);
                }
            });
            view.addComponentListener(new ComponentAdapter() {
                @Override public void componentResized(ComponentEvent e) {
                    loop.resize(view.getWidth(), view.getHeight());
                }
            });
            frame.addWindowFocusListener(new WindowAdapter() {
                @Override public void windowLostFocus(WindowEvent e) { loop.setBackground(true); }
                @Override public void windowGainedFocus(WindowEvent e) {
                    loop.setBackground(false);
                    view.requestFocusInWindow();
                }
            });
            frame.addWindowListener(new WindowAdapter() {
                @Override public void windowClosing(WindowEvent e) { loop.stop(); }
            });
            frame.setVisible(true);
        });
        game.start();
        game.join();
        boolean ok = loop.started();
        if (frameLimit > 0 && ok) {
            ok = loop.frames() == frameLimit && view.postedPixels() > 0 && view.showsAPicture();
            System.out.println("window host: " + loop.frames() + " frames, " + view.postedPixels()
                               + " pixels posted, " + (ok ? "a picture shown" : "NO PICTURE"));
        }
        SwingUtilities.invokeAndWait(frame::dispose);
        System.exit(ok ? 0 : 1);
    }
}
