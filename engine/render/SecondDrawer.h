#pragma once
// A second thread that helps draw a frame, for the frames that draw much, where the process
// may run on two cores or more. The caller splits the frame into bands that both threads take
// from a shared count, so the frame never waits for the second thread to wake up: bands left
// when it comes are shared, and a job it has not begun when the caller is done is called off.
// Drawing a band reads the node tree (which nothing changes while a frame is drawn) and writes
// only the band's pixels. With one core there is no second drawer, and frames are drawn by
// the calling thread alone.
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>

namespace engine {

class SecondDrawer {
  public:
    // The process's second drawer, made at first use; null when the process may use only one
    // core (its CPU affinity, as `taskset` sets it).
    static SecondDrawer* get();

    // Tells the second thread a job may come soon, so that it is awake when it does (waking
    // a sleeping thread takes tens of microseconds, a good part of a frame).
    void wake();
    // Offers `job` to the second thread. finish() returns once the job has run, or at once
    // when the thread had not begun it (then it never runs). One job at a time.
    void start(std::function<void()> job);
    void finish();

    ~SecondDrawer();
    SecondDrawer(const SecondDrawer&) = delete;
    SecondDrawer& operator=(const SecondDrawer&) = delete;

  private:
    SecondDrawer();
    void loop();
    enum State : uint32_t { kIdle, kAwake, kOffered, kRunning, kDone, kQuit };
    std::atomic<uint32_t> state_{kIdle};
    std::function<void()> job_;
    std::thread thread_;
};

}  // namespace engine
