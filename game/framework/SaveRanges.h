// The ranges the saved values are held to when the game starts. A save edited by hand or damaged
// may hold any number; a value outside its range is set to the nearest end of it, with one log line
// each, before any screen reads it (a power of -3 once made the power dialog open itself from its
// own refill until the stack ran out).
#pragma once

#include <string>
#include <vector>

class SaveRanges {
public:
    struct Range {
        std::string key;
        int lowest;
        int highest;
    };

    // Every range, in the order they are checked.
    static std::vector<Range> all();
    // Holds every stored value to its range and answers how many were changed. A value that is
    // absent or not a number is left alone: it reads as its default.
    static int holdAll();
};
