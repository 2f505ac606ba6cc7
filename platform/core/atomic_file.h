#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// Writes `text` to a temporary file beside `path`, flushes it to the disk and renames it over `path`:
// whatever happens meanwhile (a full disk, a signal, a power cut), `path` holds either its old content
// or the new one, never part of it. False, with `problem` said and nothing left behind, when it cannot.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& problem);
// The same without waiting for the disk: `path` never holds part of the new content once it is there, but
// a power cut may leave it empty or old. For what can be made again (caches), where the wait costs more.
// The content is `parts` one after the other, so a large one is written from where it already is.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::span<const std::string_view> parts,
                           std::string& problem);
