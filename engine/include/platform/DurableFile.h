#pragma once
// Files that must survive a crash or a power cut (the player's store, the services' preferences):
// written whole and synced before they take the old file's place, and never taken for absent when
// they are there but cannot be read.

#include <string>

namespace cocos2d {

/** Replaces the file at path with content: a temporary file beside it (path + ".tmp") is written and
 *  synced, renamed over path, then the folder is synced, so a crash at any point leaves either the
 *  old file or the new one whole. On failure the temporary file is removed, the old file is left as
 *  it was, and errno tells why. */
bool replaceFileDurably(const std::string& path, const std::string& content);

enum class StoredFile { Read, Absent, Unreadable };

/** Reads the whole regular file at path into content. Only a file that is not there is Absent; any
 *  other failure (permission, a folder in its place, an I/O error) is Unreadable, with the reason in
 *  problem, so that a caller never mistakes the file for a first run and writes over it. */
StoredFile readWholeFile(const std::string& path, std::string& content, std::string& problem);

/** Writes every byte of content to fd (short writes and interruptions are retried) and syncs it. */
bool writeAllAndSync(int fd, const std::string& content);

} // namespace cocos2d
