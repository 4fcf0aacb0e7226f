// Writes a file whole or not at all: into a temporary file beside it, synced,
// then renamed over it, so that a reader, or a crash, never meets half of it.
#pragma once

#include <string>

namespace kluven::posix {

// False with errno set; the temporary file is removed then. A path that
// opens to something other than a regular file (a terminal, a pipe,
// /dev/stdout) is written in place; a symbolic link is followed, so the file
// it names is replaced and the link stays.
bool ReplaceFile(const std::string& path, const std::string& contents);

// The folder that holds `path`, synced, so that a name made or renamed in it
// outlasts a crash (best effort: a folder that cannot be opened is left).
void SyncFolderOf(const std::string& path);

}  // namespace kluven::posix
