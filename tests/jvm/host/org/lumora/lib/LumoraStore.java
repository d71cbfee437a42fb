package org.lumora.lib;

import java.util.HashMap;
import java.util.Map;

/** Stand-in for the host's preferences: the entries the game's key-value store reads and writes. */
public final class LumoraStore {
    private static final Map<String, Object> entries = new HashMap<>();
    private static int flushes = 0;

    private LumoraStore() {}

    public static synchronized String typeOf(String key) {
        Object v = entries.get(key);
        if (v instanceof Boolean) return "bool";
        if (v instanceof Integer) return "int";
        if (v instanceof Float) return "float";
        if (v instanceof String) return "string";
        return null;
    }

    public static synchronized boolean getBool(String key) { return (Boolean) entries.get(key); }
    public static synchronized int getInt(String key) { return (Integer) entries.get(key); }
    public static synchronized float getFloat(String key) { return (Float) entries.get(key); }
    public static synchronized String getString(String key) { return (String) entries.get(key); }
    public static synchronized void putBool(String key, boolean v) { entries.put(key, v); }
    public static synchronized void putInt(String key, int v) { entries.put(key, v); }
    public static synchronized void putFloat(String key, float v) { entries.put(key, v); }
    public static synchronized void putString(String key, String v) { entries.put(key, v); }
    public static synchronized void flush() { ++flushes; }
    public static synchronized String[] keys() { return entries.keySet().toArray(new String[0]); }

    // For the harness, as the host's own code would read and write its preferences.
    public static synchronized Map<String, Object> snapshot() { return new HashMap<>(entries); }
    public static synchronized void clear() { entries.clear(); flushes = 0; }
    public static synchronized int flushCount() { return flushes; }
}
