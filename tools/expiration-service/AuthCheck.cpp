/*
 * Builds and verifies the four authentication headers, using OpenSSL's Base64 and SHA-1.
 * signHeaders produces what a client sends. AuthCheck::check tests the user name, nonce, created
 * time and digest in that order, and only then records the nonce, so a refused request never
 * reserves one. Remembered nonces live both in a set for lookup and in a min-heap ordered by
 * expiry for pruning. Both are touched only under the mutex, while the earlier checks read only
 * members fixed at construction.
 */
#include "AuthCheck.h"

#include <openssl/evp.h>

#include <cctype>
#include <cstdlib>

namespace expiration {

namespace {

// 300 seconds on either side of the server clock.
constexpr std::time_t Window = 5 * 60;

// Decodes strict Base64 text; false when it is not.
bool decodeBase64(const std::string& text, std::string& out) {
  // EVP_DecodeBlock counts each '=' as a decoded zero byte, so the padding is subtracted. For
  // example, 16 nonce bytes arrive as 24 characters ending "==", decode to 18 bytes and are cut
  // back to 16.
  if (text.empty() || text.size() % 4 != 0 || text.size() > 1024) return false;
  std::string buffer(text.size(), '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&buffer[0]),
                          reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) return false;
  std::size_t padding = 0;
  if (text[text.size() - 1] == '=') ++padding;
  if (text[text.size() - 2] == '=') ++padding;
  buffer.resize(static_cast<std::size_t>(n) - padding);
  out = buffer;
  return true;
}

std::string encodeBase64(const unsigned char* bytes, std::size_t size) {
  // EVP_EncodeBlock writes 4 characters per started 3 bytes, plus a terminator. A 20-byte SHA-1
  // digest therefore needs 28 + 1, and the resize drops the terminator.
  std::string encoded(4 * ((size + 2) / 3) + 1, '\0');
  int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&encoded[0]), bytes, static_cast<int>(size));
  encoded.resize(static_cast<std::size_t>(n));
  return encoded;
}

std::string sha1Base64(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // A failed digest gives the empty text.
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr) != 1) return {};
  return encodeBase64(digest, length);
}

// Parses "%Y-%m-%dT%H:%M:%SZ" exactly; false for any other text.
bool parseCreated(const std::string& text, std::time_t& time) {
  // 'd' marks a position that must be a digit; every other character must match as it stands, and
  // the length is fixed at 20.
  static const char Pattern[] = "dddd-dd-ddTdd:dd:ddZ";
  if (text.size() != sizeof Pattern - 1) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
    if (Pattern[i] == 'd' ? !digit : text[i] != Pattern[i]) return false;
  }
  std::tm utc{};
  utc.tm_year = std::atoi(text.substr(0, 4).c_str()) - 1900;
  utc.tm_mon = std::atoi(text.substr(5, 2).c_str()) - 1;
  utc.tm_mday = std::atoi(text.substr(8, 2).c_str());
  utc.tm_hour = std::atoi(text.substr(11, 2).c_str());
  utc.tm_min = std::atoi(text.substr(14, 2).c_str());
  utc.tm_sec = std::atoi(text.substr(17, 2).c_str());
  // Month 13, day 32, hour 24 and minute 60 are refused; second 60 is let through as a leap
  // second.
  if (utc.tm_mon > 11 || utc.tm_mday < 1 || utc.tm_mday > 31 || utc.tm_hour > 23 ||
      utc.tm_min > 59 || utc.tm_sec > 60)
    return false;
  // timegm reads the fields as UTC, unlike mktime, which would apply the local zone.
  time = timegm(&utc);
  return true;
}

}  // namespace

// The nonce is signed as the raw digits but sent Base64-encoded, the reverse of what check
// decodes.
AuthHeaders signHeaders(const std::string& userName, const std::string& password,
                        const std::string& nonce, const std::string& created) {
  return {userName,
          encodeBase64(reinterpret_cast<const unsigned char*>(nonce.data()), nonce.size()), created,
          sha1Base64(nonce + created + password)};
}

AuthCheck::AuthCheck(std::string userName, std::string password)
    : userName_(std::move(userName)), password_(std::move(password)) {}

std::string AuthCheck::check(const AuthHeaders& headers, std::time_t now) {
  // The cheap comparisons come before hashing, and the replay record comes last.
  if (headers.userName != userName_) return "unknown user name";
  std::string nonce;
  if (!decodeBase64(headers.nonce, nonce) || nonce.size() != 16) return "malformed nonce";
  for (char c : nonce)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return "malformed nonce";
  std::time_t created = 0;
  if (!parseCreated(headers.created, created)) return "malformed created time";
  // With now = 1000, created times from 700 to 1300 pass.
  if (created < now - Window || created > now + Window) return "created time out of range";
  // The digest covers the decoded nonce and the created header text exactly as sent.
  if (headers.password != sha1Base64(nonce + headers.created + password_)) return "wrong digest";

  // A nonce is remembered for as long as a request carrying it and its created
  // time could still be accepted, which a created time ahead of this clock
  // extends beyond 5 minutes from now.
  std::lock_guard<std::mutex> lock(mutex_);
  // The heap's top holds the earliest expiry, so pruning stops at the first nonce still live. A
  // nonce with created = 1000 expires at 1300 and is dropped by the first check with now = 1301,
  // when its created time already fails the window.
  while (!expiries_.empty() && expiries_.top().first < now) {
    seenNonces_.erase(expiries_.top().second);
    expiries_.pop();
  }
  // insert reports false for a nonce already held, so a second use within that nonce's life is
  // refused.
  if (!seenNonces_.insert(nonce).second) return "replayed nonce";
  expiries_.emplace(created + Window, nonce);
  return {};
}

}  // namespace expiration
