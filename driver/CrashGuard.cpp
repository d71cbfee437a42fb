/*
 * Keeps the latest event lines in static storage and prints them when the process crashes or
 * hangs. note() fills the ring as events begin; install() formats the seed ahead of time, so the
 * crash handler has only ready text and integers to write. Both endings share printRecent() and
 * exit status 3.
 */
#include "driver/CrashGuard.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace driver::crash {
namespace {

constexpr int kRing = 12;
constexpr int kLine = 160;

// Fixed storage, so the handler reads no heap and takes no lock.
char ring[kRing][kLine];
long lastEvent = 0;
int next = 0;
char seedText[32] = "1";
char altStack[64 * 1024];

void say(const char* text) {
    ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

void sayNumber(long n) {
    char digits[24];
    int i = sizeof digits - 1;
    digits[i] = 0;
    bool negative = n < 0;
    // Negating as unsigned gives the magnitude even for the lowest long, whose signed negation
    // would overflow.
    unsigned long u = negative ? 0ul - (unsigned long)n : (unsigned long)n;
    do {
        digits[--i] = char('0' + u % 10);
        u /= 10;
    } while (u && i > 1);
    if (negative) digits[--i] = '-';
    say(digits + i);
}

void onCrash(int signal) {
    say("\nmapleday: crashed (signal ");
    sayNumber(signal);
    say(") at event ");
    sayNumber(lastEvent);
    say(", seed ");
    say(seedText);
    say("\n");
    printRecent();
    // Skips exit handlers and stdio flushing, which could fault or block in a broken process.
    _exit(3);
}

}  // namespace

void install(uint32_t seed) {
    std::snprintf(seedText, sizeof seedText, "%u", seed);
    stack_t stack{};
    stack.ss_sp = altStack;
    stack.ss_size = sizeof altStack;
    sigaltstack(&stack, nullptr);  // a stack overflow still gets its report
    struct sigaction action {};
    action.sa_handler = onCrash;
    // SA_ONSTACK moves the handler to altStack; SA_RESETHAND restores the default action, so the
    // same signal raised again ends the process.
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) sigaction(s, &action, nullptr);
}

void note(long eventNumber, const char* what) {
    lastEvent = eventNumber;
    std::snprintf(ring[next], kLine, "  %ld %s\n", eventNumber, what);
    next = (next + 1) % kRing;
}

void reportHang(uint32_t seed, long seconds) {
    say("\nmapleday: hung: a frame has not ended after ");
    sayNumber(seconds);
    say(" s, at event ");
    sayNumber(lastEvent);
    say(", seed ");
    sayNumber(long(seed));
    say("\n");
    printRecent();
    _exit(3);
}

void printRecent() {
    say("last events:\n");
    for (int i = 0; i < kRing; ++i) {
        // Once the ring is full, `next` is the oldest slot: after 14 events it is 2, which holds
        // event 3. Slots not yet used start with a zero byte and are skipped.
        const char* line = ring[(next + i) % kRing];
        if (line[0]) say(line);
    }
}

}  // namespace driver::crash
