#pragma once
// Files that must survive a crash or a power cut (the player's store, the services' preferences):
// written whole and synced before they take the old file's place, and never taken for absent when
// they are there but cannot be read. Nothing is written once the folder the process holds is no longer
// where its path leads (HeldFolder): the writers below then fail, errno ESTALE.

#include <string>

namespace cocos2d {

/** Replaces the file at path with content: a temporary file beside it (path + ".tmp") is written and
 *  synced, renamed over path, then the folder is synced, so a crash at any point leaves either the
 *  old file or the new one whole. On failure the temporary file is removed, the old file is left as
 *  it was, and errno tells why. */
bool replaceFileDurably(const std::string& path, const std::string& content);

enum class StoredFile { Read, Absent, Unreadable, TooLarge };

/** Reads the whole regular file at path into content. Only a file that is not there is Absent; any
 *  other failure (permission, a folder in its place, an I/O error) is Unreadable, with the reason in
 *  problem, so that a caller never mistakes the file for a first run and writes over it. A file of
 *  more than maxBytes is TooLarge and is not read (content stays empty, problem gives its size). */
StoredFile readWholeFile(const std::string& path, std::string& content, std::string& problem,
                         size_t maxBytes = static_cast<size_t>(-1));

/** A copy of content beside path, under the first free name of path.bad, path.bad.2, ... (an
 *  earlier copy is never replaced), written whole and synced, and the folder synced after it.
 *  Answers the name, or the empty text when no copy could be made. */
std::string keepCopyAside(const std::string& path, const std::string& content);

/** Moves the file at path, unread, to the first free name of path.bad, path.bad.2, ... (an earlier
 *  copy is never replaced). Answers the name, or the empty text when the file could not be moved
 *  (it is then still at path). */
std::string moveAside(const std::string& path);

/** Writes every byte of content to fd, retrying short writes and interruptions (errno tells why it
 *  failed). */
bool writeAll(int fd, const std::string& content);

/** writeAll, then syncs fd. */
bool writeAllAndSync(int fd, const std::string& content);

} // namespace cocos2d
