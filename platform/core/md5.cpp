#include "platform/core/md5.h"

// libmd in every build: a few kilobytes, where OpenSSL's libcrypto would cost each start of the program
// milliseconds and megabytes for one digest.
#include <md5.h>

#include <cstdint>

std::array<unsigned char, 16> Md5Digest(std::string_view utf8) {
  std::array<unsigned char, 16> digest{};
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
  MD5Final(digest.data(), &context);
  return digest;
}

std::string Md5Hex(std::string_view utf8, bool upperCase) {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : Md5Digest(utf8)) {
    hex += digits[byte >> 4];
    hex += digits[byte & 0x0f];
  }
  return hex;
}
