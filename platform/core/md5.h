#pragma once

#include <array>
#include <string>
#include <string_view>

// MD5 (RFC 1321) of the bytes of UTF-8 text.
std::array<unsigned char, 16> Md5Digest(std::string_view utf8);
// The digest as 32 hexadecimal digits, high nibble first.
std::string Md5Hex(std::string_view utf8, bool upperCase);
