package mapleday.harness;

import static mapleday.harness.HarnessMain.check;
import static mapleday.harness.HarnessMain.checkEq;
import static mapleday.harness.HarnessMain.frames;
import static mapleday.harness.HarnessMain.start;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.List;
import java.util.Map;
import java.util.stream.Stream;
import org.lumora.lib.LumoraNative;

/** Sound through the host's LumoraSound and assets from its LumoraAssets. */
final class HostMediaCases {
    private HostMediaCases() {}

    static void register(Map<String, HarnessMain.Case> cases) {
        cases.put("journeyFolder", () -> journey(false));
        cases.put("journeyPackage", () -> journey(true));
        cases.put("soundThrows", HostMediaCases::soundThrows);
        cases.put("soundMissingMethods", HostMediaCases::soundMissingMethods);
        cases.put("soundFromHostThread", HostMediaCases::soundFromHostThread);
        cases.put("packageEdges", HostMediaCases::packageEdges);
        cases.put("noAssets", HostMediaCases::noAssets);
        cases.put("startOnce", () -> System.out.println("start: " + start()));
    }

    static final List<String> SHOTS = List.of("title.png", "puzzle.png", "later.png", "back.png");

    // The journey through LumoraNative against the headless driver's run of the same script
    // with --seed 1 and the asset folder: the same LumoraSound calls, the same pictures. With
    // `fromPackage` the host gives no folder and serves every file through LumoraAssets.
    static void journey(boolean fromPackage) throws Exception {
        Path script = Path.of(System.getProperty("mapleday.journey"));
        Path dir = Files.createTempDirectory("mapleday-journey");
        try {
            Path driverDir = Files.createDirectory(dir.resolve("driver"));
            Path hostDir = Files.createDirectory(dir.resolve("host"));
            List<String> expected = Journey.soundCalls(Journey.runDriver(script, driverDir));
            check(expected.size() > 20, "the journey makes sound: " + expected.size() + " calls");
            LumoraNative.setSeed(1);
            check(start(), "start");
            Journey.replay(script, hostDir);
            checkEq(expected, HostMedia.takeSounds(), "LumoraSound calls = the driver's sound and audio events");
            for (String shot : SHOTS)
                checkEq(-1L, Files.mismatch(driverDir.resolve(shot), hostDir.resolve(shot)),
                        shot + " is the driver's picture");
            List<String> reads = HostMedia.takeReads();
            if (fromPackage)
                check(reads.size() > 20 && reads.contains("button_click_sound_2.mp3") == false,
                      "pictures came through LumoraAssets (" + reads.size() + " reads), sounds did not");
            else
                checkEq(List.of(), reads, "a folder given by setAssetRoot wins over LumoraAssets");
        } finally {
            try (Stream<Path> files = Files.walk(dir)) {
                files.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
            }
        }
    }

    static String play(String file) { return "playEffect(" + file + ",false,1.0,0.0,1.0)"; }

    // A host method that throws loses only that call; the exception is cleared.
    static void soundThrows() {
        check(start(), "start");
        frames(40);
        HostMedia.takeSounds();
        int id = Probe.sound("play", "a.mp3", 0);
        check(id >= 100, "the host's id reaches the game: " + id);
        HostMedia.throwNextSound = true;
        checkEq(0, Probe.sound("play", "b.mp3", 0), "a playEffect that threw gives 0");
        checkEq(id + 1, Probe.sound("play", "c.mp3", 0), "the next one works");
        HostMedia.throwNextSound = true;
        Probe.sound("musicVolume", "", 0.25f);
        Probe.sound("effectsVolume", "", 2f);
        Probe.sound("pauseMusic", "", 0);
        checkEq(List.of(play("a.mp3"), play("b.mp3"), play("c.mp3"), "setMusicVolume(0.25)",
                        "setEffectsVolume(1.0)", "pauseMusic()"),
                HostMedia.takeSounds(), "every call reached the host, volumes clamped");
        frames(10);
        checkEq("\"Main_Screen\"", value("scene"), "the game goes on");
    }

    // This host lacks pauseMusic and setMusicVolume, and its playEffect has another signature:
    // each of those calls is lost, the others arrive.
    static void soundMissingMethods() {
        check(start(), "start");
        frames(40);
        HostMedia.takeSounds();
        checkEq(0, Probe.sound("play", "a.mp3", 0), "a lost playEffect gives 0");
        Probe.sound("pauseMusic", "", 0);
        Probe.sound("musicVolume", "", 0.5f);
        Probe.sound("resumeMusic", "", 0);
        Probe.sound("effectsVolume", "", 0.5f);
        checkEq(List.of("resumeMusic()", "setEffectsVolume(0.5)"), HostMedia.takeSounds(),
                "only the methods the host has are called");
        LumoraNative.pause();
        LumoraNative.resume();
        checkEq(List.of("pauseAllEffects()", "setEffectsVolume(0.0)", "resumeAllEffects()",
                        "setEffectsVolume(1.0)"),
                HostMedia.takeSounds(), "background and foreground, without the music calls");
        frames(10);
        checkEq("\"Main_Screen\"", value("scene"), "the game goes on");
    }

    // Sound calls from the game thread (frames) and from a host UI thread (pause and resume).
    static void soundFromHostThread() throws Exception {
        check(start(), "start");
        Thread ui = new Thread(() -> {
            for (int i = 0; i < 40; ++i) {
                LumoraNative.pause();
                Thread.onSpinWait();
                LumoraNative.resume();
            }
        }, "host ui");
        ui.start();
        while (ui.isAlive()) {
            LumoraNative.frame(1f / 60);
            Probe.sound("play", "tick.mp3", 0);
        }
        ui.join();
        frames(40);
        List<String> threads = HostMedia.takeSoundThreads();
        List<String> calls = HostMedia.takeSounds();
        check(threads.contains("host ui") && threads.contains("main"),
              "calls came from both threads: " + threads.stream().distinct().toList());
        checkEq(40L, calls.stream().filter(c -> c.equals("pauseAllEffects()")).count(),
                "every background paused the effects");
        checkEq("\"Main_Screen\"", value("scene"), "the game went on");
    }

    // LumoraAssets as the game reads through it: a file, a missing one (null), one too large,
    // one whose read throws, and a name that would leave the assets (never asked for).
    static void packageEdges() throws Exception {
        check(start(), "start without a folder");
        Path folder = Path.of(System.getProperty("mapleday.folder"));
        String file = "MainScreen_play-button.png";
        checkEq((int) Files.size(folder.resolve(file)), Probe.assetSize(file), "a file: all its bytes");
        checkEq(-1, Probe.assetSize("nothing.png"), "null is missing");
        checkEq(-1, Probe.assetSize("huge.bin"), "an array over the bound is refused");
        checkEq(-1, Probe.assetSize("throws.png"), "a read that throws is missing");
        checkEq((int) Files.size(folder.resolve(file)), Probe.assetSize(file), "the next read works");
        HostMedia.takeReads();
        checkEq(-1, Probe.assetSize("../outside.png"), "a name outside the assets");
        checkEq(List.of(), HostMedia.takeReads(), "is never handed to the host");
        frames(40);
        checkEq("\"Main_Screen\"", value("scene"), "the game runs from the package");
    }

    // No folder and no LumoraAssets: start refuses, says why, and nothing runs.
    static void noAssets() throws Exception {
        check(!start(), "start returns false");
        checkEq("null", value("scene"), "no scene runs");
        frames(3);
        String out = HarnessMain.launch("startOnce");
        check(out.contains("start: false") && out.contains("cannot start: no assets")
                  && out.contains("setAssetRoot") && out.contains("org/lumora/lib/LumoraAssets"),
              "the log says why: " + out);
    }

    static String value(String name) { return Probe.value(name); }
}
