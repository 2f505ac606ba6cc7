/*
 * Hashes text to MD5 digits and folds a flat list of alternating keys and values into a sorted
 * property table.
 */
#include "toolkit/utils.h"

#include <stdexcept>

#include "platform/core/md5.h"

namespace Velmora {

std::string Utils::HashMD5String(std::string_view text) { return Md5Hex(text, true); }

std::optional<PropertyMap> Utils::HashArgs(const std::vector<PropertyValue>& args) {
  PropertyMap table;
  // Four arguments give up to two entries and three give none; an empty list gives an empty table.
  if (args.size() % 2 != 0) return std::nullopt;
  for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
    const std::string* key = std::get_if<std::string>(&args[i]);
    if (!key) throw std::invalid_argument("HashArgs: the key at position " + std::to_string(i) + " is not text");
    // emplace keeps the existing entry and reports false for a repeated key.
    if (!table.emplace(*key, args[i + 1]).second) {
      throw std::invalid_argument("HashArgs: the key \"" + *key + "\" is given twice");
    }
  }
  return table;
}

}  // namespace Velmora
