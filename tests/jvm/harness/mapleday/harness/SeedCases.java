package mapleday.harness;

import static mapleday.harness.HarnessMain.check;
import static mapleday.harness.HarnessMain.checkEq;

import java.util.Arrays;
import java.util.Map;
import org.lumora.lib.LumoraNative;

/** The game's random source on the host path: fixed by setSeed, else fresh at every start. */
final class SeedCases {
    private SeedCases() {}

    // The first draws of a source seeded with 1, the headless driver's --seed 1 (its own test
    // checks the same numbers after its start).
    static final int[] SEED_ONE = {1791095845, -12091157, -1201197172, -289663928};

    static void register(Map<String, HarnessMain.Case> cases) {
        cases.put("seededStart", SeedCases::seededStart);
        cases.put("unseededStarts", SeedCases::unseededStarts);
        cases.put("printDraws", SeedCases::printDraws);
    }

    static void seededStart() {
        LumoraNative.setSeed(1);
        check(HarnessMain.start(), "start");
        checkEq(Arrays.toString(SEED_ONE), Arrays.toString(Probe.randomDraws(4)),
                "setSeed(1) gives the driver's draws");
        LumoraNative.shutdown();
        check(HarnessMain.start(), "start again");
        checkEq(Arrays.toString(SEED_ONE), Arrays.toString(Probe.randomDraws(4)),
                "the seed holds for the next start too");
        LumoraNative.setSeed(1);
        check(LumoraNative.start(800, 600), "a new surface while started");
        int[] after = Probe.randomDraws(4);
        check(!Arrays.equals(SEED_ONE, after), "a surface change does not seed again");
    }

    // Two launches (this JVM and a second one) and a second start in this one: all differ.
    static void unseededStarts() throws Exception {
        check(HarnessMain.start(), "start");
        String first = Arrays.toString(Probe.randomDraws(4));
        LumoraNative.shutdown();
        check(HarnessMain.start(), "start again");
        String second = Arrays.toString(Probe.randomDraws(4));
        String other = HarnessMain.launch("printDraws").lines().findFirst().orElse("");
        check(!first.equals(second) && !first.equals(other) && !second.equals(other),
              "unseeded starts differ: " + first + " " + second + " " + other);
        check(!first.equals(Arrays.toString(SEED_ONE)), "no fixed seed");
    }

    // The first draws after an unseeded start, on standard output (run by unseededStarts).
    static void printDraws() {
        check(HarnessMain.start(), "start");
        System.out.println(Arrays.toString(Probe.randomDraws(4)));
    }
}
