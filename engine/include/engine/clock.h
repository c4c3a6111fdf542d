// Wall clock: seconds since the epoch and the local calendar date, from the
// real clock or a virtual one (headless runs and tests).
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

struct LocalDate {
    int year = 1970;  // four digits
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int weekday = 4;  // 0 Sunday .. 6 Saturday
    int hour = 0, minute = 0, second = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the epoch (fractional for the virtual clock's frames).
    virtual double now() const = 0;
    // Local calendar date and time of now().
    virtual LocalDate localDate() const;
    // Local date of any epoch time.
    static LocalDate localDateOf(int64_t epochSeconds);
    // Epoch seconds of a local date and time (normalises out-of-range fields).
    static int64_t epochOf(int year, int month, int day, int hour = 0, int minute = 0,
                           int second = 0);
    // Days in a month (1..12) of a year.
    static int daysInMonth(int year, int month);

    // The clock the game reads; the real one unless replaced.
    static Clock &instance();
    static void setInstance(std::shared_ptr<Clock> clock);
};

class RealClock : public Clock {
public:
    double now() const override;
};

// A clock that moves only when told: the frame loop advances it by exactly
// 1/60 s a frame in headless runs, `clock advance` jumps it.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(double start) : now_(start) {}
    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }
    void set(double t) { now_ = t; }

private:
    double now_;
};

}  // namespace engine
