#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Writes `text` to a temporary file beside `path`, flushes it to the disk and renames it over `path`:
// whatever happens meanwhile (a full disk, a signal, a power cut), `path` holds either its old content
// or the new one, never part of it. False, with `problem` said and nothing left behind, when it cannot.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& problem);
