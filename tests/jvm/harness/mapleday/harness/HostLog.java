package mapleday.harness;

import java.util.ArrayList;
import java.util.List;

/** Every call the native side makes into the stand-in host classes, in order. */
public final class HostLog {
    private static final List<String> calls = new ArrayList<>();

    private HostLog() {}

    /** "class.method" or "class.method(arg)". */
    public static synchronized void record(String call) { calls.add(call); }

    public static synchronized List<String> take() {
        List<String> out = new ArrayList<>(calls);
        calls.clear();
        return out;
    }

    public static synchronized List<String> peek() { return new ArrayList<>(calls); }
}
