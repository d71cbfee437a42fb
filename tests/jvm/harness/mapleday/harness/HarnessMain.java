package mapleday.harness;

import com.quorvane.lumora.jni.AndroidJNI;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.atomic.AtomicBoolean;
import org.lumora.cpp.AppActivity;
import org.lumora.lib.LumoraNative;
import org.lumora.lib.LumoraStore;

/**
 * The host boundary in a real JVM: `java ... mapleday.harness.HarnessMain CASE`, one case per
 * process (the library's state is process-wide). Exit status 0 when every check holds.
 * System properties: mapleday.lib and mapleday.probe, the two libraries' paths;
 * mapleday.privacyUrl, the build's privacy-policy address.
 */
public final class HarnessMain {
    interface Case { void run() throws Exception; }

    private static final Map<String, Case> CASES = new LinkedHashMap<>();
    private static final float FRAME = 1f / 60;
    private static int failures = 0;

    static {
        CASES.put("firstStart", HarnessMain::firstStart);
        CASES.put("secondStart", HarnessMain::secondStart);
        CASES.put("presetResetRange", HarnessMain::presetResetRange);
        CASES.put("hugeResetBound", HarnessMain::hugeResetBound);
        CASES.put("hostStore", HarnessMain::hostStore);
        CASES.put("splash", HarnessMain::splash);
        CASES.put("privacyPage", HarnessMain::privacyPage);
        CASES.put("demoCalls", HarnessMain::demoCalls);
        CASES.put("nativeThread", HarnessMain::nativeThread);
        CASES.put("surfaceAgain", HarnessMain::surfaceAgain);
        CASES.put("missingHostClass", HarnessMain::missingHostClass);
        CASES.put("throwingHostMethod", HarnessMain::throwingHostMethod);
        CASES.put("callbacks", HarnessMain::callbacks);
        CASES.put("taskbarRemoveCallback", HarnessMain::taskbarRemoveCallback);
        CASES.put("pauseFromHostThread", HarnessMain::pauseFromHostThread);
        CASES.put("backgroundForeground", HarnessMain::backgroundForeground);
        CASES.put("input", HarnessMain::input);
        CASES.put("uiThread", HarnessMain::uiThread);
        CASES.put("hammer", HarnessMain::hammer);
        CASES.put("backgroundWhileFraming", HarnessMain::backgroundWhileFraming);
        CASES.put("framesMatchDriver", () -> FrameCases.matchDriver(1024, 768));
        CASES.put("framesMatchDriverWide", () -> FrameCases.matchDriver(2400, 1080));
        CASES.put("frameRefusals", FrameCases::refusals);
        CASES.put("nativeDrawFrame", FrameCases::nativeDrawFrame);
        CASES.put("drawWhilePausing", FrameCases::drawWhilePausing);
        SeedCases.register(CASES);
        HostMediaCases.register(CASES);
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 1 || !CASES.containsKey(args[0])) {
            System.err.println("usage: HarnessMain " + String.join("|", CASES.keySet()));
            System.exit(2);
        }
        System.load(System.getProperty("mapleday.lib"));
        System.load(System.getProperty("mapleday.probe"));
        String assets = System.getProperty("mapleday.assets", "");
        if (new java.io.File(assets).isDirectory()) LumoraNative.setAssetRoot(assets);
        CASES.get(args[0]).run();
        if (failures > 0) {
            System.err.println(args[0] + ": " + failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println(args[0] + ": ok");
    }

    // --- checks ----------------------------------------------------------------------------

    static void check(boolean ok, String what) {
        if (!ok) {
            ++failures;
            System.err.println("FAILED: " + what);
        }
    }

    static void checkEq(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + ": expected " + expected + ", got " + actual);
    }

    /** Runs another case in a new JVM (another launch) with the same settings; its output. */
    static String launch(String caseName) throws Exception {
        List<String> command = new ArrayList<>();
        command.add(ProcessHandle.current().info().command().orElse("java"));
        command.addAll(java.lang.management.ManagementFactory.getRuntimeMXBean().getInputArguments());
        command.addAll(List.of("-cp", System.getProperty("java.class.path"),
                               HarnessMain.class.getName(), caseName));
        Process child = new ProcessBuilder(command).redirectErrorStream(true).start();
        String out = new String(child.getInputStream().readAllBytes()).trim();
        check(child.waitFor() == 0, caseName + " ran in another launch: " + out);
        check(!out.contains("WARNING in native method"), "no JNI misuse in " + caseName + ": " + out);
        return out;
    }

    static void frames(int n) {
        for (int i = 0; i < n; ++i) LumoraNative.frame(FRAME);
    }

    static String value(String name) { return Probe.value(name); }

    static boolean start() { return LumoraNative.start(1024, 768); }

    // --- start sequence --------------------------------------------------------------------

    static void checkStartEntries(Map<String, Object> s) {
        checkEq(1000, s.get("SpineResetData"), "SpineResetData");
        checkEq(1, s.get("SpineIndex"), "SpineIndex");
        checkEq(false, s.get("IsAppOpenFirsTime_Spine"), "IsAppOpenFirsTime_Spine");
        checkEq(1.0f, s.get("AdScaleRatio"), "AdScaleRatio");
        checkEq(1.0f, s.get("Scale_Ratio"), "Scale_Ratio");
        checkEq(false, s.get("Ad_Gravity_Bottom"), "Ad_Gravity_Bottom");
    }

    static List<String> flagKeys(Map<String, Object> s) {
        List<String> keys = new ArrayList<>();
        for (String k : s.keySet()) if (k.startsWith("SpineDataFlag_")) keys.add(k);
        keys.sort(null);
        return keys;
    }

    static void firstStart() {
        check(start(), "start returns true");
        Map<String, Object> s = LumoraStore.snapshot();
        checkStartEntries(s);
        checkEq(List.of(), flagKeys(s), "no flag cleared on the first start");
        checkEq(6, s.size(), "only the start entries are written");
        check(LumoraStore.flushCount() >= 6, "every write is flushed, got " + LumoraStore.flushCount());
    }

    static void secondStart() {
        check(start(), "first start");
        frames(3);
        LumoraNative.shutdown();
        LumoraStore.putString("1000", "run");
        LumoraStore.putBool("SpineDataFlag_run", true);
        LumoraStore.putBool("SpineDataFlag_jump", true);
        check(start(), "second start");
        Map<String, Object> s = LumoraStore.snapshot();
        checkStartEntries(s);
        checkEq(false, s.get("SpineDataFlag_run"), "the flag named under 1000 is cleared");
        checkEq(true, s.get("SpineDataFlag_jump"), "other flags are left alone");
        checkEq(List.of("SpineDataFlag_jump", "SpineDataFlag_run"), flagKeys(s), "flag entries");
        checkEq("\"SplashScreen\"", value("scene"), "the new start runs the splash");
    }

    static void presetResetRange() {
        LumoraStore.putInt("SpineResetData", 1002);
        LumoraStore.putString("1000", "a");
        LumoraStore.putString("1001", "b");
        LumoraStore.putString("1002", "c");
        LumoraStore.putString("1003", "d");
        check(start(), "start");
        Map<String, Object> s = LumoraStore.snapshot();
        checkStartEntries(s);
        checkEq(List.of("SpineDataFlag_a", "SpineDataFlag_b", "SpineDataFlag_c"), flagKeys(s),
                "one flag per number from 1000 to 1002");
        for (String k : flagKeys(s)) checkEq(false, s.get(k), k);
    }

    // The host's bound near the integer top: the start lists the host's keys instead of asking
    // for two billion numbers, and flushes the reset once.
    static void hugeResetBound() {
        LumoraStore.putInt("SpineResetData", Integer.MAX_VALUE);
        LumoraStore.putString("1000", "a");
        LumoraStore.putString("2000000000", "b");
        check(start(), "start");
        Map<String, Object> s = LumoraStore.snapshot();
        checkStartEntries(s);
        checkEq(List.of("SpineDataFlag_", "SpineDataFlag_a", "SpineDataFlag_b"), flagKeys(s),
                "the named flags, and the bare one for the numbers without a name");
        check(LumoraStore.flushCount() <= 7, "one flush for the reset, got " + LumoraStore.flushCount());
    }

    static void hostStore() {
        check(start(), "start");
        String text = "gr\u00fc\u00dfe \ud83d\udc3b";
        LumoraStore.putBool("b", true);
        LumoraStore.putInt("i", 42);
        LumoraStore.putFloat("f", 2.5f);
        LumoraStore.putString("s", text);
        checkEq("true", Probe.storeGet("b", "bool"), "the game reads the host's boolean");
        checkEq("42", Probe.storeGet("i", "int"), "integer");
        checkEq("2.5", Probe.storeGet("f", "float"), "float");
        checkEq("\"" + text + "\"", Probe.storeGet("s", "string"), "string, as real UTF-8");
        checkEq("-1", Probe.storeGet("s", "int"), "another type reads as the default");
        checkEq("\"none\"", Probe.storeGet("missing", "string"), "a missing key reads as the default");
        Probe.storeSet("gb", "bool", "false");
        Probe.storeSet("gi", "int", "-7");
        Probe.storeSet("gf", "float", "0.75");
        Probe.storeSet("gs", "string", text);
        Map<String, Object> s = LumoraStore.snapshot();
        checkEq(false, s.get("gb"), "the host reads the game's boolean");
        checkEq(-7, s.get("gi"), "integer");
        checkEq(0.75f, s.get("gf"), "float");
        checkEq(text, s.get("gs"), "string");
    }

    // --- splash ----------------------------------------------------------------------------

    static void splash() {
        check(start(), "start");
        checkEq(List.of("org/lumora/cpp/AppActivity.hideMore"), HostLog.take(),
                "the splash hides the more-apps button");
        checkEq("\"SplashScreen\"", value("scene"), "splash runs");
        checkEq("[1024.0,768.0]", value("window"), "design window");
        // A touch and the back key during the splash do nothing.
        LumoraNative.touchesBegan(new int[] {0}, new float[] {512}, new float[] {384});
        frames(1);
        LumoraNative.touchesEnded(new int[] {0}, new float[] {512}, new float[] {384});
        LumoraNative.keyReleased(6);
        frames(27);  // 28 frames: still short of 0.5 s
        checkEq("\"SplashScreen\"", value("scene"), "splash after 28 frames");
        checkEq(List.of(), HostLog.take(), "no host call from the splash's input");
        frames(4);  // 0.53 s: the timer fired and the replacement took effect
        checkEq("\"Main_Screen\"", value("scene"), "main screen after 0.5 s");
        List<String> calls = HostLog.take();
        check(calls.contains("org/lumora/cpp/AppActivity.mainScreenTrue"),
              "the main screen tells the host it is home: " + calls);
    }

    // --- privacy page ----------------------------------------------------------------------

    static void tap(float x, float y) {
        LumoraNative.touchesBegan(new int[] {0}, new float[] {x}, new float[] {y});
        LumoraNative.touchesEnded(new int[] {0}, new float[] {x}, new float[] {y});
    }

    static String opened(String address) {
        return "org/lumora/lib/LumoraBrowser.openPage(" + address + ")";
    }

    static void privacyPage() {
        String address = System.getProperty("mapleday.privacyUrl", "");
        check(!address.isEmpty(), "the build's address is given");
        check(start(), "start");
        frames(32);  // past the 0.5 s splash
        checkEq("\"Main_Screen\"", value("scene"), "main screen");
        HostLog.take();
        // The title screen takes touches at once. Its caption is centred at (831.1, 122.82) in
        // the 1024 x 768 window: surface pixels from the top left.
        tap(831, 768 - 123);
        checkEq(List.of(opened(address)), HostLog.take(),
                "the caption hands the build's address to the host");
        tap(300, 650);  // the background beside it
        checkEq(List.of(), HostLog.take(), "a touch beside the caption opens nothing");
        // The address is data to the host, whatever it holds, and arrives as real UTF-8.
        String odd = "https://example.org/caf\u00e9/\ud83d\udc3b?a=1&b=$(id);'x' \"y\"";
        Probe.openUrl(odd);
        checkEq(List.of(opened(odd)), HostLog.take(), "an address reaches the host unchanged");
        LumoraNative.shutdown();
        Probe.openUrl(address);
        checkEq(List.of(), HostLog.take(), "after shutdown no page goes to the host");
    }

    // --- demoClass -------------------------------------------------------------------------

    static void demoCalls() {
        String[][] table = {
            {"getInstance", "false", "org/lumora/cpp/AppActivity.getInstance"},
            {"VixPromotion_ShowMoreButton", "false", "org/lumora/cpp/AppActivity.showMore"},
            {"VixPromotion_HideMoreButton", "false", "org/lumora/cpp/AppActivity.hideMore"},
            {"VixPromotion_ShowHomeScreenPopup", "true", "org/lumora/cpp/AppActivity.mainScreenTrue"},
            {"VixPromotion_ShowHomeScreenPopup", "false", "org/lumora/cpp/AppActivity.mainScreenFalse"},
            {"ShowFullScreenAd", "false", "org/lumora/lib/VixActivity.showInterstitialAd"},
            {"rateThisApp", "false", "com/quorvane/lumora/jni/AndroidJNI.rateThisApp"},
            {"MoreAppBTNOnClickListener", "true", "org/lumora/cpp/AppActivity.MoreAppBTNOnClickListenerF"},
            {"MoreAppBTNOnClickListener", "false", "org/lumora/cpp/AppActivity.MoreAppBTNOnClickListenerF"},
            {"Show_Banner", "false", "org/lumora/cpp/AppActivity.adshow"},
            {"Hide_Banner", "false", "org/lumora/cpp/AppActivity.adhide"},
            {"setMultiTouchOn", "true", "org/lumora/lib/LumoraGLSurfaceView.multitouchon"},
            {"setMultiTouchOn", "false", "org/lumora/lib/LumoraGLSurfaceView.multitouchoff"},
        };
        Probe.traceHost();
        for (String[] row : table) {
            Probe.demo(row[0], Boolean.parseBoolean(row[1]), "");
            checkEq(List.of(row[2]), HostLog.take(), row[0] + "(" + row[1] + ")");
            String[] traces = Probe.hostTraces();
            check(traces.length == 1 && traces[0].contains("\"found\":true")
                      && traces[0].contains("\"sig\":\"()V\""),
                  row[0] + " traced once as found: " + String.join(" ", traces));
        }
        String name = "voice_\u00e9t\u00e9_\ud83d\udc3b.mp3";  // accents and a bear outside the BMP
        float seconds = Probe.demo("GetSoundDuration", false, name);
        checkEq(List.of("org/lumora/cpp/MediaManager.getTotalDuration(" + name + ")"), HostLog.take(),
                "GetSoundDuration passes the exact file name");
        checkEq(name.codePointCount(0, name.length()) + 0.25f, seconds, "GetSoundDuration result");
    }

    static void nativeThread() {
        check(Probe.demoOnNativeThread("VixPromotion_HideMoreButton"),
              "an unattached thread is attached for the call");
        checkEq(List.of("org/lumora/cpp/AppActivity.hideMore"), HostLog.take(),
                "the call from a native thread reaches the host");
        check(Probe.demoOnNativeThread("ShowFullScreenAd"), "again, on another thread");
        checkEq(List.of("org/lumora/lib/VixActivity.showInterstitialAd"), HostLog.take(),
                "second native thread");
        boolean left = Thread.getAllStackTraces().keySet().stream()
                           .anyMatch(t -> t.getName().equals("mapleday native"));
        check(!left, "the native threads were detached when they ended");
    }

    static void surfaceAgain() {
        check(start(), "start");
        frames(3);
        int flushes = LumoraStore.flushCount();
        LumoraStore.putInt("SpineResetData", 1001);  // would clear flags if the sequence ran again
        check(LumoraNative.start(2048, 1536), "the surface made again");
        checkEq(flushes, LumoraStore.flushCount(), "the start sequence does not run again");
        checkEq("\"SplashScreen\"", value("scene"), "the same splash goes on");
        frames(30);
        checkEq("\"Main_Screen\"", value("scene"), "and leads on");
        Probe.recordInput();
        LumoraNative.touchesBegan(new int[] {0}, new float[] {2048}, new float[] {1536});
        checkEq(List.of("began 0 1024.0 768.0"), List.of(Probe.input()), "touches use the new size");
    }

    static void missingHostClass() {
        // Run without the advertisement activity on the class path.
        Probe.traceHost();
        check(start(), "start");
        HostLog.take();
        Probe.hostTraces();
        Probe.demo("ShowFullScreenAd", false, "");
        checkEq(List.of(), HostLog.take(), "no call reaches a missing class");
        String[] traces = Probe.hostTraces();
        check(traces.length == 1 && traces[0].contains("\"found\":false")
                  && traces[0].contains("org/lumora/lib/VixActivity"),
              "the attempt is traced as not found: " + String.join(" ", traces));
        // No exception was left pending: later calls and frames work.
        Probe.demo("VixPromotion_HideMoreButton", false, "");
        checkEq(List.of("org/lumora/cpp/AppActivity.hideMore"), HostLog.take(), "next call works");
        frames(40);
        checkEq("\"Main_Screen\"", value("scene"), "the game goes on");
    }

    static void throwingHostMethod() {
        AppActivity.throwNext = true;
        Probe.demo("Show_Banner", false, "");
        checkEq(List.of("org/lumora/cpp/AppActivity.adshow"), HostLog.take(), "the call was made");
        Probe.demo("Hide_Banner", false, "");
        checkEq(List.of("org/lumora/cpp/AppActivity.adhide"), HostLog.take(),
                "the host's exception was cleared; the next call works");
    }

    // --- callbacks -------------------------------------------------------------------------

    static void callbacks() {
        checkEq("3", value("MoreInterstitialDisplayRate"), "display rate at start");
        checkEq("100.0", value("ScalePixels"), "ScalePixels at start");
        checkEq("\"\"", value("MoreAppPath"), "MoreAppPath at start");
        check(start(), "start");

        AndroidJNI.getMorePath("caf\u00e9/\ud83d\ude00/more");
        checkEq("\"caf\u00e9/\ud83d\ude00/more\"", value("MoreAppPath"), "MoreAppPath as real UTF-8");
        AndroidJNI.getMorePath(null);
        checkEq("\"\"", value("MoreAppPath"), "a null string is empty");

        AndroidJNI.isMoreAppShowFromService(true);
        AndroidJNI.isshowFullAdAtLevelScreenFromService(true);
        AndroidJNI.FullAdClosedCallback(true);
        checkEq("true", value("isMoreAppShowFromService"), "isMoreAppShowFromService");
        checkEq("true", value("isshowFullAdAtLevelScreenFromService"), "isshowFullAd...");
        checkEq("true", value("FullAdClosed"), "FullAdClosed");
        AndroidJNI.FullAdClosedCallback(false);
        checkEq("false", value("FullAdClosed"), "FullAdClosed back");

        AndroidJNI.getMoreAppImgPath(new String[] {"a.png", "b.png"}, new String[] {"http://x/a"});
        checkEq("[\"a.png\",\"b.png\"]", value("MoreAppImgPath"), "image paths");
        checkEq("[\"http://x/a\"]", value("MoreAppImgUrl"), "image addresses");
        AndroidJNI.getMoreAppImgPath(new String[] {"c", null}, null);
        checkEq("[\"c\",\"\"]", value("MoreAppImgPath"), "a null element is empty");
        checkEq("[]", value("MoreAppImgUrl"), "a null array is empty");
        AndroidJNI.getMoreAppBtnImgPath(new String[] {"btn.png"}, new String[] {"u1", "u2"});
        checkEq("[\"btn.png\"]", value("MoreAppBTNImgPath"), "button paths");
        checkEq("[\"u1\",\"u2\"]", value("MoreAppBTNImgUrl"), "button addresses");
        checkEq("[\"c\",\"\"]", value("MoreAppImgPath"), "image paths untouched by button paths");
        AndroidJNI.getMoreAppBtnImgPath(new String[] {}, new String[] {});
        checkEq("[]", value("MoreAppBTNImgPath"), "empty arrays clear");

        AndroidJNI.getMoreAppExtras(new int[] {5});
        checkEq("[5]", value("MoreAppExtras"), "extras [5]");
        checkEq("5", value("MoreInterstitialDisplayRate"), "[5]: display rate");
        checkEq("3", value("MoreInterstitialRefreshRate"), "[5]: refresh rate stays");
        checkEq("3", value("MoreBTNRefreshRate"), "[5]: button rate stays");
        AndroidJNI.getMoreAppExtras(new int[] {1, 2, 3, 4});
        checkEq("[1,2,3,4]", value("MoreAppExtras"), "extras [1,2,3,4]");
        checkEq("1", value("MoreInterstitialDisplayRate"), "[1..4]: display rate");
        checkEq("2", value("MoreInterstitialRefreshRate"), "[1..4]: refresh rate");
        checkEq("3", value("MoreBTNRefreshRate"), "[1..4]: button rate");
        AndroidJNI.getMoreAppExtras(new int[] {7, 8});
        checkEq("3", value("MoreBTNRefreshRate"), "[7,8]: button rate keeps its last value");
        AndroidJNI.getMoreAppExtras(new int[] {});
        checkEq("[]", value("MoreAppExtras"), "empty extras clear the list");
        checkEq("7", value("MoreInterstitialDisplayRate"), "empty extras: display rate unchanged");
        checkEq("8", value("MoreInterstitialRefreshRate"), "empty extras: refresh rate unchanged");
        AndroidJNI.getMoreAppExtras(null);
        checkEq("[]", value("MoreAppExtras"), "null extras");

        AndroidJNI.ScaleMyView("5");
        checkEq("6.0", value("ScalePixels"), "ScaleMyView 5");
        checkEq("true", value("IsScaleWithAnimation"), "IsScaleWithAnimation");
        AndroidJNI.ScaleMyView("abc");
        checkEq("1.0", value("ScalePixels"), "ScaleMyView abc");
        AndroidJNI.ScaleMyView(null);
        checkEq("1.0", value("ScalePixels"), "ScaleMyView null");
    }

    static void taskbarRemoveCallback() throws Exception {
        String call = "com/quorvane/lumora/jni/AndroidJNI.taskbarRemoveCallback";
        AndroidJNI.ScaleMyView("5");  // before the start: no scene yet
        checkEq(List.of(call), HostLog.take(), "called while no scene runs");
        Thread early = new Thread(() -> AndroidJNI.ScaleMyView("2"));
        early.start();
        early.join();
        checkEq(List.of(call), HostLog.take(), "also from a host thread");
        check(start(), "start");
        HostLog.take();
        AndroidJNI.ScaleMyView("5");
        checkEq(List.of(), HostLog.take(), "not called once a scene runs");
        Thread late = new Thread(() -> AndroidJNI.ScaleMyView("3"));
        late.start();
        late.join();
        checkEq(List.of(), HostLog.take(), "nor from a host thread");
        checkEq("4.0", value("ScalePixels"), "the value is still stored");
        frames(40);
        checkEq("\"Main_Screen\"", value("scene"), "main screen");
        HostLog.take();
        AndroidJNI.ScaleMyView("1");
        checkEq(List.of(), HostLog.take(), "nor after the move to the main screen");
    }

    // --- pause and resume ------------------------------------------------------------------

    static void runOnThread(Runnable r) throws InterruptedException {
        Thread t = new Thread(r);
        t.start();
        t.join();
    }

    static void pauseFromHostThread() throws Exception {
        check(start(), "start");
        frames(2);
        runOnThread(AndroidJNI::PauseView);
        checkEq("true", value("paused"), "a host thread's pause acts at once, with no frame");
        frames(60);
        checkEq("\"SplashScreen\"", value("scene"), "paused: the splash timer does not run");
        runOnThread(AndroidJNI::ResumeView);
        checkEq("false", value("paused"), "resumed at once");
        runOnThread(() -> { AndroidJNI.PauseView(); AndroidJNI.ResumeView(); });
        checkEq("false", value("paused"), "requests apply in order");
        AndroidJNI.PauseView();  // on the game thread: at once
        checkEq("true", value("paused"), "the game thread's pause acts at once");
        AndroidJNI.ResumeView();
        checkEq("false", value("paused"), "the game thread's resume acts at once");
        frames(40);
        checkEq("\"Main_Screen\"", value("scene"), "timers run again");
    }

    static void backgroundForeground() {
        check(start(), "start");
        LumoraNative.pause();
        checkEq("0.0", value("effectsVolume"), "background: effects muted");
        checkEq("0.0", value("musicVolume"), "background: music muted");
        checkEq("true", value("paused"), "background: engine paused");
        LumoraNative.resume();
        checkEq("1.0", value("effectsVolume"), "foreground: effects");
        checkEq("1.0", value("musicVolume"), "foreground: music");
        checkEq("false", value("paused"), "foreground: engine resumed");
        Probe.setMusic(0);  // the main screen's sound switch
        LumoraNative.pause();
        LumoraNative.resume();
        checkEq("0.0", value("musicVolume"), "sound off: music stays 0");
        checkEq("1.0", value("effectsVolume"), "sound off: effects back to 1 (effects is 1)");
    }

    // --- input -----------------------------------------------------------------------------

    static void input() {
        check(LumoraNative.start(2048, 1536), "start on a 2048 x 1536 surface");
        Probe.recordInput();
        LumoraNative.touchesBegan(new int[] {3, 4}, new float[] {1024, 0}, new float[] {768, 1536});
        LumoraNative.touchesMoved(new int[] {3}, new float[] {2048}, new float[] {0});
        LumoraNative.touchesEnded(new int[] {3}, new float[] {2048}, new float[] {0});
        LumoraNative.touchesCancelled(new int[] {4}, new float[] {10}, new float[] {20});
        LumoraNative.touchesBegan(null, null, null);
        LumoraNative.keyReleased(6);
        checkEq(List.of("began 3 512.0 384.0 4 0.0 768.0", "moved 3 1024.0 0.0",
                        "ended 3 1024.0 0.0", "cancelled 4 5.0 10.0", "key 6"),
                List.of(Probe.input()), "touches in view points, keys");
    }

    static void uiThread() throws Exception {
        check(start(), "start");
        Probe.recordInput();
        runOnThread(() -> {
            LumoraNative.touchesBegan(new int[] {1}, new float[] {100}, new float[] {200});
            LumoraNative.keyReleased(6);
            LumoraNative.pause();
        });
        checkEq(List.of(), List.of(Probe.input()), "input from the UI thread waits for the frame");
        // The host stops frames in the background: going there cannot wait for one.
        checkEq("0.0", value("effectsVolume"), "background at once: effects muted");
        checkEq("0.0", value("musicVolume"), "background at once: music muted");
        checkEq("true", value("paused"), "background at once: paused");
        frames(1);
        checkEq(List.of("began 1 100.0 200.0", "key 6"), List.of(Probe.input()), "then arrives in order");
        runOnThread(LumoraNative::resume);
        checkEq("1.0", value("effectsVolume"), "foreground at once: effects");
        checkEq("1.0", value("musicVolume"), "foreground at once: music");
        checkEq("false", value("paused"), "foreground at once: resumed");
    }

    // The UI thread goes to the background and back while the game thread runs frames: each
    // change waits at most for the frame in progress, and the last one holds.
    static void backgroundWhileFraming() throws Exception {
        check(start(), "start");
        int rounds = Integer.getInteger("mapleday.rounds", 300);
        AtomicBoolean done = new AtomicBoolean(false);
        Thread ui = new Thread(() -> {
            for (int i = 0; i < rounds; ++i) {
                LumoraNative.pause();
                LumoraNative.resume();
            }
            LumoraNative.pause();
            done.set(true);
        });
        ui.start();
        while (!done.get()) LumoraNative.frame(FRAME);
        ui.join();
        checkEq("true", value("paused"), "the last change, to the background, holds");
        checkEq("0.0", value("effectsVolume"), "muted");
        LumoraNative.resume();
        frames(40);
        checkEq("\"Main_Screen\"", value("scene"), "the game goes on");
    }

    // --- threads ---------------------------------------------------------------------------

    static void hammer() throws Exception {
        check(start(), "start");
        int threads = 4;
        int rounds = Integer.getInteger("mapleday.rounds", 400);
        AtomicBoolean failed = new AtomicBoolean(false);
        List<Thread> workers = new ArrayList<>();
        for (int t = 0; t < threads; ++t) {
            final int id = t;
            Thread w = new Thread(() -> {
                try {
                    for (int i = 0; i < rounds; ++i) {
                        String tag = id + "-" + i;
                        AndroidJNI.getMorePath("path " + tag + " \u00e9\ud83d\ude00");
                        AndroidJNI.getMoreAppImgPath(new String[] {tag, tag}, new String[] {tag});
                        AndroidJNI.getMoreAppBtnImgPath(new String[] {tag}, new String[] {tag, tag});
                        AndroidJNI.getMoreAppExtras(new int[] {id, i, id + i, 9});
                        AndroidJNI.isMoreAppShowFromService(i % 2 == 0);
                        AndroidJNI.isshowFullAdAtLevelScreenFromService(i % 3 == 0);
                        AndroidJNI.FullAdClosedCallback(i % 5 == 0);
                        AndroidJNI.ScaleMyView(Integer.toString(i));
                        if (i % 7 == 0) AndroidJNI.PauseView();
                        if (i % 7 == 3) AndroidJNI.ResumeView();
                    }
                } catch (Throwable e) {
                    e.printStackTrace();
                    failed.set(true);
                }
            });
            workers.add(w);
            w.start();
        }
        boolean running = true;
        while (running) {
            LumoraNative.frame(FRAME);
            Probe.readHostState();
            running = false;
            for (Thread w : workers) running |= w.isAlive();
        }
        for (Thread w : workers) w.join();
        check(!failed.get(), "no host thread failed");
        frames(1);  // requests that came after the last frame of the loop
        AndroidJNI.ResumeView();
        frames(40);
        checkEq("false", value("paused"), "resumed at the end");
        checkEq("\"Main_Screen\"", value("scene"), "the game went on");
        String extras = value("MoreAppExtras");
        check(extras.matches("\\[\\d,\\d+,\\d+,9\\]"), "extras hold one whole delivery: " + extras);
        checkEq(List.of(), HostLog.take().stream()
                               .filter(c -> c.endsWith("taskbarRemoveCallback")).toList(),
                "no taskbarRemoveCallback while a scene runs");
    }
}
