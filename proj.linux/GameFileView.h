// The game's own file access over a resource folder, set up as the start-up sets it up (the
// engine's file reads answered by the pack-aware layer, the package mounted), so that the start's
// check reads each table and the fee file through the very code the game reads them with: the
// package's member found by its name's hash (a member of size 0 counts as none), else the file in
// the folder, and for the engine's text reads only what comes before the first zero byte. It is
// made before the game sets up its own file access, and leaves none behind: the game starts afresh.
#pragma once

#include "ConfigLimits.h"

#include <string>

class GameFileView {
public:
    // folder: the resource folder; package: the name of the package in it.
    GameFileView(const std::string& folder, const std::string& package);
    ~GameFileView();
    GameFileView(const GameFileView&) = delete;
    GameFileView& operator=(const GameFileView&) = delete;

    // A table as the game's CSV reader gets it (the engine's text read).
    ConfigLimits::TableRead table(const std::string& name) const;
    // A file as the services read theirs (the fee file): its whole text, "" when there is none.
    std::string text(const std::string& name) const;
    // Where the game finds the name: "its member NAME", "the file PATH", or "" when nowhere.
    std::string from(const std::string& name) const;

private:
    std::string m_bundleBefore;
};
