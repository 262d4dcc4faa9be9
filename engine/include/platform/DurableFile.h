#pragma once
// Files that must survive a crash or a power cut (the player's store, the services' preferences):
// written whole and synced before they take the old file's place, and never taken for absent when
// they are there but cannot be read. Nothing is written once the folder the process holds is no longer
// where its path leads (HeldFolder): the writers below then fail, errno ESTALE. While it is, they write
// through the held folder's own descriptor (HeldFolder::openFolderOf), not through the path.
//
// A file is only ever replaced: a new file of the writer's own is written and renamed over the name.
// No writer opens a file that is there to write into it, so a name that also stands for another file
// (a hard link, a backup made with cp -al) or leads elsewhere (a symbolic link) never has that file
// written through it.

#include <string>

namespace cocos2d {

/** Replaces the file at path with content: a temporary file beside it (path + ".tmp") is written and
 *  synced, renamed over path, then the folder is synced, so a crash at any point leaves either the
 *  old file or the new one whole. The temporary file is a new one: whatever a run that did not end (or
 *  anyone) left under its name is removed first, name only (a link is not followed; a file of other
 *  names keeps them). On failure the temporary file is removed, the old file is left as it was, and
 *  errno tells why (EISDIR: a folder has the temporary file's name). */
bool replaceFileDurably(const std::string& path, const std::string& content);

/** The same, for the file name in the folder open at folder (no HeldFolder question: the caller has
 *  asked it). */
bool replaceFileIn(int folder, const std::string& name, const std::string& content);

/** Makes the regular file name in the folder open at folder a file of that one name, for a writer that
 *  appends to it: when it also goes by another name (a hard link, a backup made with cp -al), it is
 *  replaced (replaceFileIn) by a new file holding what it holds, so that the file of the other names
 *  never changes. True when it is then a regular file of one name; false with errno otherwise (ELOOP:
 *  a symbolic link, which is left alone; EINVAL: not a regular file; EFBIG: more than maxBytes). */
bool keepOwnCopy(int folder, const std::string& name, size_t maxBytes);

/** Removes the name path (a link itself, never what it leads to), then syncs its folder; true when the
 *  name is gone (also when it was not there). */
bool removeFileDurably(const std::string& path);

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
