package mapleday.harness;

import static mapleday.harness.HarnessMain.check;
import static mapleday.harness.HarnessMain.checkEq;

import java.awt.image.BufferedImage;
import java.io.File;
import java.nio.ByteBuffer;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Comparator;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.stream.Stream;
import javax.imageio.ImageIO;
import org.lumora.lib.LumoraNative;

/**
 * Frames to the host: a Java host plays a journey through LumoraNative and draws every frame
 * into a direct buffer, as an Android host would; the buffer must be, pixel for pixel, what the
 * headless driver's `shot` writes after the same frames, and `changed` exactly the box around
 * what changed since the previous frame.
 */
final class FrameCases {
    private FrameCases() {}

    private static final float FRAME = 1f / 60;
    private static final float DESIGN_W = 1024, DESIGN_H = 768;  // the game's design points
    private static final byte PADDING = 0x5a;

    /** The journey, in the driver's script language (taps in design points, origin bottom left). */
    private static final String[] JOURNEY = {
        "frames 40", "shot main", "frames 50", "shot main-later",
        "tap 525 255",  // the play button
        "frames 18", "shot round-fade", "frames 72", "shot carousel",
        "frames 70",    // the carousel's touch guard is over
        "tap 875 384",  // next
        "frames 20", "shot next-level",
    };

    /** The host's side of one buffer: what it last showed, checked after every draw. */
    private static final class HostView {
        final int width, height, stride;
        final ByteBuffer pixels;
        byte[] shown;
        final int[] changed = new int[4];
        int draws = 0;

        HostView(int width, int height) {
            this.width = width;
            this.height = height;
            this.stride = width * 4 + 36;  // padded rows, as a window's buffer may have
            pixels = ByteBuffer.allocateDirect(stride * height);
            shown = new byte[stride * height];
            Arrays.fill(shown, PADDING);
            pixels.put(shown).clear();
        }

        byte[] bytes() {
            byte[] now = new byte[stride * height];
            pixels.get(0, now);
            return now;
        }

        /** drawFrame; `changed` must be the box around what changed, and a repeat call empty. */
        void draw() {
            Arrays.fill(changed, -1);
            check(LumoraNative.drawFrame(pixels, stride, changed), "drawFrame " + draws);
            byte[] now = bytes();
            int[] expected = draws == 0 ? new int[] {0, 0, width, height} : differing(shown, now);
            if (!Arrays.equals(expected, changed))
                check(false, "frame " + draws + ": changed " + Arrays.toString(changed)
                                 + ", the pixels that changed " + Arrays.toString(expected));
            checkPadding(now);
            check(LumoraNative.drawFrame(pixels, stride, changed), "repeat drawFrame");
            if (!Arrays.equals(new int[4], changed) || !Arrays.equals(now, bytes()))
                check(false, "frame " + draws + ": a repeat call changed "
                                 + Arrays.toString(changed));
            shown = now;
            ++draws;
        }

        void checkPadding(byte[] now) {
            for (int y = 0; y < height; ++y)
                for (int i = y * stride + width * 4; i < (y + 1) * stride; ++i)
                    if (now[i] != PADDING) {
                        check(false, "row " + y + "'s padding was written");
                        return;
                    }
        }

        /** x, y, width, height of the pixels whose bytes differ; 0, 0, 0, 0 when none do. */
        int[] differing(byte[] a, byte[] b) {
            int x1 = width, y1 = height, x2 = 0, y2 = 0;
            for (int y = 0; y < height; ++y) {
                int from = y * stride, to = from + width * 4;
                int first = Arrays.mismatch(a, from, to, b, from, to);
                if (first < 0) continue;
                int last = to - 1;
                while (a[last] == b[last]) --last;
                x1 = Math.min(x1, first / 4);
                x2 = Math.max(x2, (last - from) / 4 + 1);
                y1 = Math.min(y1, y);
                y2 = y + 1;
            }
            return x2 == 0 ? new int[4] : new int[] {x1, y1, x2 - x1, y2 - y1};
        }

        /** The buffer against a PNG the driver wrote: opaque, and the same colours. */
        void checkAgainst(File png) throws Exception {
            BufferedImage image = ImageIO.read(png);
            check(image != null, "the driver wrote " + png);
            if (image == null) return;
            checkEq(width + "x" + height, image.getWidth() + "x" + image.getHeight(),
                    png.getName());
            int[] argb = image.getRGB(0, 0, width, height, null, 0, width);
            byte[] now = bytes();
            int mismatches = 0;
            String first = "";
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    int at = y * stride + x * 4;
                    // the screen is opaque, so premultiplied and straight colours are the same
                    int mine = (now[at + 3] & 0xff) << 24 | (now[at] & 0xff) << 16
                               | (now[at + 1] & 0xff) << 8 | (now[at + 2] & 0xff);
                    if (mine != argb[y * width + x] && mismatches++ == 0)
                        first = String.format(" first at (%d, %d): %08x, the driver's %08x", x, y,
                                              mine, argb[y * width + x]);
                }
            checkEq(0, mismatches, png.getName() + ": pixels unlike the driver's shot" + first);
        }
    }

    /** The journey in the driver and through LumoraNative at a surface of width x height. */
    static void matchDriver(int width, int height) throws Exception {
        Path dir = Files.createTempDirectory("mapleday-frames");
        try {
            List<String> script = new ArrayList<>();
            for (String line : JOURNEY)
                script.add(line.startsWith("shot ") ? line + ".png" : line);
            Files.write(dir.resolve("journey.txt"), script, StandardCharsets.UTF_8);
            Process driver =
                new ProcessBuilder(System.getProperty("mapleday.program"), "--headless", "--seed",
                                   "1", "--size", width + "x" + height, "--assets",
                                   System.getProperty("mapleday.assets"), "--script", "journey.txt")
                    .directory(dir.toFile()).redirectErrorStream(true).start();
            String output =
                new String(driver.getInputStream().readAllBytes(), StandardCharsets.UTF_8);
            checkEq(0, driver.waitFor(), "the driver's exit status; it said: " + output);

            LumoraNative.setSeed(1);
            check(LumoraNative.start(width, height), "start");
            HostView view = new HostView(width, height);
            view.draw();  // before the first frame: the whole surface
            int frames = 0;
            for (String line : JOURNEY) {
                String[] word = line.split(" ");
                switch (word[0]) {
                    case "frames" -> {
                        for (int i = Integer.parseInt(word[1]); i > 0; --i, ++frames) {
                            LumoraNative.frame(FRAME);
                            view.draw();
                        }
                    }
                    case "tap" -> {
                        // surface pixels, origin top left
                        float[] x = {Float.parseFloat(word[1]) * width / DESIGN_W};
                        float[] y = {(DESIGN_H - Float.parseFloat(word[2])) * height / DESIGN_H};
                        LumoraNative.touchesBegan(new int[] {0}, x, y);
                        LumoraNative.frame(FRAME);
                        ++frames;
                        view.draw();
                        LumoraNative.touchesEnded(new int[] {0}, x, y);
                    }
                    case "shot" -> view.checkAgainst(dir.resolve(word[1] + ".png").toFile());
                    default -> throw new IllegalStateException(line);
                }
            }
            checkEq(frames, Integer.parseInt(HarnessMain.value("frames")), "frames stepped");
            checkEq("\"Level_Selection\"", HarnessMain.value("scene"), "the journey's end");
        } finally {
            try (Stream<Path> files = Files.walk(dir)) {
                files.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
            }
        }
    }

    /** Each refusal returns false, writes nothing, and is logged once. */
    static void refusals() {
        int w = 1024, h = 768, stride = w * 4;
        ByteBuffer good = ByteBuffer.allocateDirect(stride * h);
        record Refusal(String name, ByteBuffer pixels, int stride, int[] changed) {}
        List<Refusal> refusals = List.of(
            new Refusal("a heap buffer", ByteBuffer.allocate(stride * h), stride, new int[4]),
            new Refusal("a read-only buffer", good.asReadOnlyBuffer(), stride, new int[4]),
            new Refusal("a buffer a byte short", ByteBuffer.allocateDirect(stride * h - 1), stride,
                        new int[4]),
            new Refusal("a stride a byte short", good, stride - 1, new int[4]),
            new Refusal("a negative stride", good, -stride, new int[4]),
            new Refusal("no buffer", null, stride, new int[4]),
            new Refusal("changed of length 3", good, stride, new int[3]));

        Probe.captureLog();
        for (int round = 0; round < 2; ++round) {
            int[] changed = {-7, -7, -7, -7};
            check(!LumoraNative.drawFrame(good, stride, changed), "refused before start");
            checkEq("[-7, -7, -7, -7]", Arrays.toString(changed), "changed left alone");
        }
        check(LumoraNative.start(w, h), "start");
        LumoraNative.frame(FRAME);
        for (int round = 0; round < 2; ++round)
            for (Refusal r : refusals) {
                fill(good, PADDING);  // under the read-only view too
                fill(r.pixels(), PADDING);
                Arrays.fill(r.changed(), -7);
                check(!LumoraNative.drawFrame(r.pixels(), r.stride(), r.changed()),
                      r.name() + " refused");
                check(untouched(r.pixels(), PADDING), r.name() + ": nothing written");
                check(Arrays.stream(r.changed()).allMatch(v -> v == -7),
                      r.name() + ": changed left alone");
            }
        int[] changed = new int[4];
        check(LumoraNative.drawFrame(good, stride, changed), "then a good buffer is drawn");
        checkEq("[0, 0, 1024, 768]", Arrays.toString(changed), "whole");
        check(LumoraNative.drawFrame(good, stride, null), "changed may be null");
        LumoraNative.shutdown();
        check(!LumoraNative.drawFrame(good, stride, changed), "refused after shutdown");
        String log = Probe.capturedLog();
        System.err.print(log);
        List<String> lines = log.lines().filter(l -> l.contains("drawFrame refused")).toList();
        checkEq(7, lines.size(), "one log line for each kind of refusal, met twice: " + lines);
        for (String kind : List.of("not started", "not a direct buffer", "read-only",
                                   "smaller than", "stride", "no buffer", "fewer than 4"))
            check(lines.stream().anyMatch(l -> l.contains(kind)), "a line says " + kind);
    }

    static void fill(ByteBuffer b, byte value) {
        if (b == null || b.isReadOnly()) return;
        for (int i = 0; i < b.capacity(); ++i) b.put(i, value);
    }

    static boolean untouched(ByteBuffer b, byte value) {
        if (b == null) return true;
        for (int i = 0; i < b.capacity(); ++i)
            if (b.get(i) != value) return false;
        return true;
    }

    /** mapleday_draw_frame (a host's own native code) runs the same drawing as drawFrame. */
    static void nativeDrawFrame() {
        int w = 1024, h = 768, stride = w * 4 + 8;
        int[] changed = {-7, -7, -7, -7};
        check(Probe.drawFrameNative(w, h, stride, false, changed) == null, "refused before start");
        checkEq("[-7, -7, -7, -7]", Arrays.toString(changed), "changed left alone");
        LumoraNative.setSeed(1);
        check(LumoraNative.start(w, h), "start");
        HarnessMain.frames(50);
        ByteBuffer java = ByteBuffer.allocateDirect(stride * h);
        check(LumoraNative.drawFrame(java, stride, changed), "drawFrame");
        byte[] drawn = Probe.drawFrameNative(w, h, stride, false, changed);
        check(drawn != null, "mapleday_draw_frame");
        checkEq("[0, 0, 1024, 768]", Arrays.toString(changed), "its own buffer is drawn whole");
        byte[] fromJava = new byte[stride * h];
        java.get(0, fromJava);
        for (int y = 0; y < h; ++y) {
            int from = y * stride, to = from + w * 4;
            if (!Arrays.equals(drawn, from, to, fromJava, from, to)) {
                check(false, "row " + y + " differs between the two");
                break;
            }
        }
        check(Probe.drawFrameNative(w, h, stride, false, changed) != null, "again");
        checkEq("[0, 0, 0, 0]", Arrays.toString(changed), "nothing changed");
        // the title screen's next change: a part of it
        for (int i = 0; i < 300 && changed[2] == 0; ++i) {
            HarnessMain.frames(1);
            check(Probe.drawFrameNative(w, h, stride, false, changed) != null, "after a frame");
        }
        check(changed[2] > 0 && changed[3] > 0 && (changed[2] < w || changed[3] < h),
              "the title screen's animation changed a part: " + Arrays.toString(changed));
        int[][] refused = {
            {w + 1, h, stride}, {w, h - 1, stride}, {w, h, w * 4 - 1}, {w, h, stride}};
        for (int i = 0; i < refused.length; ++i) {
            Arrays.fill(changed, -7);
            int[] r = refused[i];
            check(Probe.drawFrameNative(r[0], r[1], r[2], i == 3, changed) == null,
                  "refused: " + Arrays.toString(refused[i]) + (i == 3 ? " without a buffer" : ""));
            checkEq("[-7, -7, -7, -7]", Arrays.toString(changed), "changed left alone");
        }
    }

    /** The UI thread goes to the background and back while the game thread draws frames. */
    static void drawWhilePausing() throws Exception {
        int w = 1024, h = 768;
        check(LumoraNative.start(w, h), "start");
        ByteBuffer pixels = ByteBuffer.allocateDirect(w * h * 4);
        int[] changed = new int[4];
        int rounds = Integer.getInteger("mapleday.rounds", 200);
        AtomicBoolean done = new AtomicBoolean();
        Thread ui = new Thread(() -> {
            for (int i = 0; i < rounds; ++i) {
                LumoraNative.pause();
                LumoraNative.resume();
            }
            done.set(true);
        });
        ui.start();
        int frames = 0;
        while (!done.get() || frames < 40) {
            LumoraNative.frame(FRAME);
            check(LumoraNative.drawFrame(pixels, w * 4, changed), "drawFrame " + frames++);
        }
        ui.join();
        checkEq("\"Main_Screen\"", HarnessMain.value("scene"), "the game went on");
    }
}
