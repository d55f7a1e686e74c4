#pragma once
// Files that are replaced whole: a reader, another process or a kill at any moment sees the
// old content or the new one, never a part. Stored preferences and stored achievements are
// written this way.
#include <filesystem>
#include <string>

namespace engine {

// Writes `text` to a temporary file of its own beside `path` ("NAME.tmp-XXXXXX"), flushed to
// disk, renames it over `path` and syncs the directory. Returns the failure, empty on
// success; on failure `path` is untouched and the temporary file is gone.
std::string ReplaceFileAtomically(const std::filesystem::path& path, const std::string& text);

// Removes the temporary files of writers of `path` that died before their rename. Call it
// only while no writer of `path` runs (under the lock the writers share).
void RemoveStaleTemporaries(const std::filesystem::path& path);
// Whether any temporary file of a writer of `path` lies beside it.
bool HasTemporaries(const std::filesystem::path& path);

}  // namespace engine
