#include "engine/render/SecondDrawer.h"

#include <sched.h>

#include <chrono>
#include <memory>

namespace engine {
namespace {

// How long a thread spins on the other before it sleeps: about the gap between the two
// draws of a frame's pair, short enough not to keep a phone's core busy between frames.
constexpr auto kSpin = std::chrono::microseconds(60);

bool twoCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return false;
    return CPU_COUNT(&set) >= 2;
}

// Spins while `state` is `value`, for a while: true when it changed.
bool spinWhile(const std::atomic<uint32_t>& state, uint32_t value) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (int i = 0; state.load(std::memory_order_acquire) == value; ++i)
        if ((i & 63) == 63 && std::chrono::steady_clock::now() > until) return false;
    return true;
}

// Waits until `state` is no longer `value`: spinning a while, then sleeping.
void waitWhile(std::atomic<uint32_t>& state, uint32_t value) {
    if (!spinWhile(state, value)) state.wait(value, std::memory_order_acquire);
}

}  // namespace

SecondDrawer* SecondDrawer::get() {
    static const std::unique_ptr<SecondDrawer> drawer(twoCores() ? new SecondDrawer : nullptr);
    return drawer.get();
}

SecondDrawer::SecondDrawer() : thread_([this] { loop(); }) {}

SecondDrawer::~SecondDrawer() {
    state_.store(kQuit, std::memory_order_release);
    state_.notify_one();
    thread_.join();
}

void SecondDrawer::wake() {
    uint32_t idle = kIdle;
    if (state_.compare_exchange_strong(idle, kAwake, std::memory_order_relaxed))
        state_.notify_one();
}

void SecondDrawer::start(std::function<void()> job) {
    job_ = std::move(job);
    state_.store(kOffered, std::memory_order_release);
    state_.notify_one();
}

void SecondDrawer::finish() {
    uint32_t offered = kOffered;
    if (!state_.compare_exchange_strong(offered, kIdle, std::memory_order_acq_rel)) {
        // it is drawing its last band: no longer than a band takes, too short to sleep
        while (state_.load(std::memory_order_acquire) == kRunning) {
        }
        state_.store(kIdle, std::memory_order_release);
    }
    state_.notify_one();
    job_ = nullptr;
}

void SecondDrawer::loop() {
    for (;;) {
        uint32_t state = state_.load(std::memory_order_acquire);
        if (state == kQuit) return;
        if (state == kOffered &&
            state_.compare_exchange_strong(state, kRunning, std::memory_order_acq_rel)) {
            job_();
            state_.store(kDone, std::memory_order_release);
            state_.notify_one();
            continue;
        }
        if (state == kAwake) {
            // a job may come: spin a while for it, then sleep as if idle
            if (!spinWhile(state_, kAwake))
                state_.compare_exchange_strong(state, kIdle, std::memory_order_relaxed);
            continue;
        }
        if (state != kOffered) waitWhile(state_, state);  // idle, or done until it is seen
    }
}

}  // namespace engine
