#include "platform/core/md5.h"

#include <cstdint>

#ifdef __EMSCRIPTEN__
// The browser build does without OpenSSL's libcrypto, too heavy for a page; libmd gives the same digest.
#include <md5.h>
#else
#include <openssl/evp.h>
#endif

#include "platform/core/log.h"

#ifdef __EMSCRIPTEN__
std::array<unsigned char, 16> Md5Digest(std::string_view utf8) {
  std::array<unsigned char, 16> digest{};
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const std::uint8_t*>(utf8.data()), utf8.size());
  MD5Final(digest.data(), &context);
  return digest;
}
#else
std::array<unsigned char, 16> Md5Digest(std::string_view utf8) {
  std::array<unsigned char, 16> digest{};
  unsigned int size = 0;
  // Fails only where the crypto library refuses MD5 (a FIPS-only configuration).
  if (EVP_Digest(utf8.data(), utf8.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 || size != digest.size()) {
    Log::Error("MD5 is not available from the crypto library");
    digest.fill(0);
  }
  return digest;
}
#endif

std::string Md5Hex(std::string_view utf8, bool upperCase) {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : Md5Digest(utf8)) {
    hex += digits[byte >> 4];
    hex += digits[byte & 0x0f];
  }
  return hex;
}
