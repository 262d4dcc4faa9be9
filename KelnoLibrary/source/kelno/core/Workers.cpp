/*
 * Keeps a registry of running workers in a holder that is never destroyed. The workers are keyed
 * by an id that grows with each start, and one mutex guards the map. startWorker registers a
 * worker before its thread exists, and the thread removes the entry through finished() and wakes
 * every waiter. waitForCarryingWorkers and waitForAllWorkers sleep on the condition variable and
 * read the map again each time it changes.
 */
#include "kelno/core/Workers.h"

#include "kelno/core/Log.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace kelno {

namespace {

using Clock = std::chrono::steady_clock;

struct Worker {
    std::string name;
    bool carrying = false;
    // Until when the end of the run waits for it (carrying workers only).
    Clock::time_point carriedUntil;
    // Whether the wait for it, and its not ending within its bound, were logged.
    bool waitLogged = false;
    bool lateLogged = false;
};

// Never destroyed: a worker still running while the process exits reaches it when it ends.
struct Registry {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::uint64_t, Worker> running;
    std::uint64_t lastId = 0;
    std::chrono::milliseconds startDelay{0};
};

Registry& registry() {
    static Registry* const instance = new Registry();
    return *instance;
}

void finished(std::uint64_t id) {
    Registry& workers = registry();
    {
        std::lock_guard<std::mutex> lock(workers.mutex);
        // The entry is erased under the lock and the waiters are notified after it, so a waiter
        // woken here always sees the entry gone.
        workers.running.erase(id);
    }
    workers.changed.notify_all();
}

// Whole seconds, rounded up, from now to the time.
long long secondsUntil(Clock::time_point time) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(time - Clock::now()).count();
    // Rounded up, so 1500 ms left is logged as 2 s; a time already past gives 0.
    return left <= 0 ? 0 : (left + 999) / 1000;
}

} // namespace

bool startWorker(const std::string& name, std::function<void()> body, std::chrono::milliseconds carryBound) {
    Registry& workers = registry();
    std::uint64_t id = 0;
    std::chrono::milliseconds delay{0};
    {
        std::lock_guard<std::mutex> lock(workers.mutex);
        // The worker is registered before its thread starts, so a waiter that runs first already
        // counts it.
        id = ++workers.lastId;
        // The delay is read at the start, so setWorkerStartDelay only affects workers started
        // after it.
        delay = workers.startDelay;
        Worker& worker = workers.running[id];
        worker.name = name;
        worker.carrying = carryBound > NOT_CARRIED;
        worker.carriedUntil = Clock::now() + carryBound;
    }
    try {
        std::thread([id, delay, body = std::move(body)]() mutable {
            if (delay.count() > 0) {
                std::this_thread::sleep_for(delay);
            }
            body();
            // What the body holds goes while the worker still counts as running.
            body = nullptr;
            finished(id);
        }).detach();
    } catch (const std::system_error& error) {
        // std::thread throws std::system_error when it cannot start a thread; the entry is removed
        // so that no waiter waits for a worker that never ran.
        finished(id);
        log("no thread could be started for %s (%s); it is not done", name.c_str(), error.what());
        return false;
    }
    return true;
}

bool waitForCarryingWorkers(const std::string& note) {
    Registry& workers = registry();
    std::unique_lock<std::mutex> lock(workers.mutex);
    for (;;) {
        const Clock::time_point now = Clock::now();
        // latest stays at now unless some carrying worker is still inside its bound.
        Clock::time_point latest = now;
        for (auto& entry : workers.running) {
            Worker& worker = entry.second;
            if (!worker.carrying || worker.carriedUntil <= now) {
                continue;
            }
            if (!worker.waitLogged) {
                worker.waitLogged = true;
                log("waiting up to %lld s for %s before closing%s", secondsUntil(worker.carriedUntil),
                    worker.name.c_str(), note.c_str());
            }
            latest = std::max(latest, worker.carriedUntil);
        }
        if (latest == now) {
            break;
        }
        // The wait ends early when any worker ends, and the map is then scanned again; workers
        // that have ended are gone from it.
        workers.changed.wait_until(lock, latest);
    }
    // After the loop, every carrying worker still in the map is past its bound.
    bool noneLeft = true;
    for (auto& entry : workers.running) {
        Worker& worker = entry.second;
        if (!worker.carrying) {
            continue;
        }
        noneLeft = false;
        if (!worker.lateLogged) {
            worker.lateLogged = true;
            log("%s did not come within its time; the game closes without it", worker.name.c_str());
        }
    }
    return noneLeft;
}

std::vector<std::string> waitForAllWorkers(std::chrono::milliseconds grace) {
    Registry& workers = registry();
    std::unique_lock<std::mutex> lock(workers.mutex);
    // The predicate returns at once when nothing runs and guards against spurious wakeups.
    workers.changed.wait_for(lock, grace, [&workers]() { return workers.running.empty(); });
    std::vector<std::string> names;
    for (const auto& entry : workers.running) {
        names.push_back(entry.second.name);
    }
    return names;
}

void setWorkerStartDelay(std::chrono::milliseconds delay) {
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().startDelay = delay;
}

} // namespace kelno
