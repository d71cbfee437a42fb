package mapleday.harness;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import org.lumora.lib.LumoraNative;

/**
 * A driver script replayed by a host through LumoraNative, with the driver's meaning of each
 * command (docs/driver.md): design points (origin bottom left) become surface pixels (origin
 * top left) of a 1024 x 768 surface. Only the commands a host can give: wait, frames, tap, drag,
 * down/move/up, key back, background, foreground, and shot (drawn by the probe).
 */
final class Journey {
    static final int WIDTH = 1024, HEIGHT = 768;
    private static final float FRAME = 1f / 60;

    private Journey() {}

    static List<String> lines(Path script) throws IOException {
        List<String> out = new ArrayList<>();
        for (String line : Files.readAllLines(script)) {
            int hash = line.indexOf('#');
            String text = (hash >= 0 ? line.substring(0, hash) : line).trim();
            if (!text.isEmpty()) out.add(text);
        }
        return out;
    }

    /** Replays the script; shots go into `shots`. */
    static void replay(Path script, Path shots) throws IOException {
        for (String line : lines(script)) {
            String[] w = line.split("\\s+");
            switch (w[0]) {
                case "wait" -> frames((int) Math.ceil(Double.parseDouble(w[1]) * 60 - 1e-6));
                case "frames" -> frames(Integer.parseInt(w[1]));
                case "tap" -> {
                    touch("down", 0, f(w[1]), f(w[2]));
                    frames(1);
                    touch("up", 0, f(w[1]), f(w[2]));
                }
                case "drag" -> {
                    float x1 = f(w[1]), y1 = f(w[2]), x2 = f(w[3]), y2 = f(w[4]);
                    int steps = Integer.parseInt(w[5]);
                    touch("down", 0, x1, y1);
                    for (int i = 1; i <= steps; ++i) {
                        double k = (double) i / steps;
                        touch("move", 0, (float) (x1 + (x2 - x1) * k), (float) (y1 + (y2 - y1) * k));
                        frames(1);
                    }
                    touch("up", 0, x2, y2);
                }
                case "down", "move", "up" -> touch(w[0], Integer.parseInt(w[1]), f(w[2]), f(w[3]));
                case "key" -> LumoraNative.keyReleased(6);
                case "background" -> LumoraNative.pause();
                case "foreground" -> LumoraNative.resume();
                case "shot" -> HarnessMain.check(Probe.shot(shots.resolve(w[1]).toString()), "shot " + w[1]);
                default -> throw new IllegalArgumentException("not a host command: " + line);
            }
        }
    }

    static float f(String s) { return Float.parseFloat(s); }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) LumoraNative.frame(FRAME);
    }

    static void touch(String phase, int id, float x, float y) {
        int[] ids = {id};
        float[] xs = {x}, ys = {HEIGHT - y};
        switch (phase) {
            case "down" -> LumoraNative.touchesBegan(ids, xs, ys);
            case "move" -> LumoraNative.touchesMoved(ids, xs, ys);
            default -> LumoraNative.touchesEnded(ids, xs, ys);
        }
    }

    // --- the driver's side ----------------------------------------------------------------

    /** Runs the headless driver on the script with seed 1 in `dir`; returns its event log. */
    static List<String> runDriver(Path script, Path dir) throws Exception {
        Path log = dir.resolve("driver.jsonl");
        Process driver = new ProcessBuilder(System.getProperty("mapleday.program"), "--headless",
                "--seed", "1", "--size", WIDTH + "x" + HEIGHT, "--script", script.toString(),
                "--log", log.toString())
            .directory(dir.toFile()).redirectErrorStream(true).start();
        String out = new String(driver.getInputStream().readAllBytes());
        HarnessMain.check(driver.waitFor() == 0, "the driver ran the journey: " + out);
        return Files.readAllLines(log);
    }

    private static final Pattern FIELD =
        Pattern.compile("\"(\\w+)\":(\"(?:[^\"\\\\]|\\\\.)*\"|[^,}]+)");

    /** The log's sound and audio events as the host's LumoraSound calls they stand for. */
    static List<String> soundCalls(List<String> log) {
        List<String> calls = new ArrayList<>();
        for (String line : log) {
            java.util.Map<String, String> v = new java.util.HashMap<>();
            Matcher m = FIELD.matcher(line);
            while (m.find()) v.put(m.group(1), m.group(2));
            String ev = unquote(v.get("ev"));
            if ("sound".equals(ev)) {
                calls.add("playEffect(" + unquote(v.get("file")) + "," + v.get("loop") + ","
                          + num(v.get("pitch")) + "," + num(v.get("pan")) + "," + num(v.get("gain")) + ")");
            } else if ("audio".equals(ev)) {
                String op = unquote(v.get("op"));
                switch (op) {
                    case "effectsVolume" -> calls.add("setEffectsVolume(" + num(v.get("value")) + ")");
                    case "musicVolume" -> calls.add("setMusicVolume(" + num(v.get("value")) + ")");
                    default -> calls.add(op + "()");
                }
            }
        }
        return calls;
    }

    // The float the host receives, written as Java writes it.
    static String num(String json) { return Float.toString(Float.parseFloat(json)); }

    static String unquote(String json) {
        if (json == null || !json.startsWith("\"")) return json;
        StringBuilder out = new StringBuilder();
        for (int i = 1; i < json.length() - 1; ++i) {
            char c = json.charAt(i);
            if (c != '\\') {
                out.append(c);
                continue;
            }
            char e = json.charAt(++i);
            switch (e) {
                case 'n' -> out.append('\n');
                case 't' -> out.append('\t');
                case 'r' -> out.append('\r');
                case 'b' -> out.append('\b');
                case 'f' -> out.append('\f');
                case 'u' -> {
                    out.append((char) Integer.parseInt(json.substring(i + 1, i + 5), 16));
                    i += 4;
                }
                default -> out.append(e);
            }
        }
        return out.toString();
    }
}
