// The reference service's check of the authentication headers.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <ctime>
#include <string>

#include "tools/expiration-service/AuthCheck.h"
#include "ws/TimeStamp.h"

namespace {

using expiration::AuthCheck;
using expiration::AuthHeaders;
using tarn::ws::utcTimeStamp;

constexpr std::time_t Now = 1714558830;  // 2024-05-01T10:20:30Z
constexpr char Password[] = "WinterHarbours";

// EVP_EncodeBlock writes 4 characters per started 3 bytes plus a terminator, so the 128-byte
// buffer holds inputs up to 93 bytes; the 16-digit nonce and the 20-byte digest fit.
std::string base64(const std::string& bytes) {
  unsigned char out[128];
  int n = EVP_EncodeBlock(out, reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  return std::string(reinterpret_cast<char*>(out), static_cast<std::size_t>(n));
}

// Headers as the client writes them for `nonce` (16 hex digits) and `created`.
AuthHeaders headers(const std::string& nonce, const std::string& created) {
  // The password header is Base64 of SHA-1 over nonce text, created text and password
  // concatenated; the nonce header is Base64 of the hex digits themselves, not of the bytes they
  // spell.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  std::string input = nonce + created + Password;
  EVP_Digest(input.data(), input.size(), digest, &length, EVP_sha1(), nullptr);
  return {"ddvqhtwi", base64(nonce), created,
          base64(std::string(reinterpret_cast<char*>(digest), length))};
}

struct CheckCase {
  const char* name;
  AuthHeaders headers;
  const char* refusal;
};

// Takes the headers by value and replaces one field through a pointer to member, so each case
// differs from Valid in exactly that field.
AuthHeaders with(AuthHeaders headers, std::string AuthHeaders::*field, std::string value) {
  headers.*field = std::move(value);
  return headers;
}

const AuthHeaders Valid = headers("0123456789abcdef", utcTimeStamp(Now));

class AuthCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(AuthCheckTest, RefusesWithItsReason) {
  AuthCheck check("ddvqhtwi", Password);
  // An empty string means the headers were accepted; otherwise check returns the reason it
  // refused.
  EXPECT_EQ(check.check(GetParam().headers, Now), GetParam().refusal);
}

// The time cases sit one second outside a window of 300 seconds on either side of Now, and
// NonceTooShort has 15 digits.
const CheckCase CheckCases[] = {
    {"Valid", Valid, ""},
    {"OtherUser", with(Valid, &AuthHeaders::userName, "mallory"), "unknown user name"},
    {"NonceNotHex", headers("0123456789abcdeg", utcTimeStamp(Now)), "malformed nonce"},
    {"NonceTooShort", headers("0123456789abcde", utcTimeStamp(Now)), "malformed nonce"},
    {"CreatedWithBlank", headers("0123456789abcdef", "2024-05-01 10:20:30Z"),
     "malformed created time"},
    {"CreatedTooOld", headers("0123456789abcdef", utcTimeStamp(Now - 301)),
     "created time out of range"},
    {"CreatedTooNew", headers("0123456789abcdef", utcTimeStamp(Now + 301)),
     "created time out of range"},
    {"WrongDigest", with(Valid, &AuthHeaders::password, base64(std::string(20, 'x'))),
     "wrong digest"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AuthCheckTest, testing::ValuesIn(CheckCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AuthReplayTest, NonceIsRefusedForAsLongAsItsRequestIsAcceptable) {
  AuthCheck check("ddvqhtwi", Password);
  // Created 4 minutes ahead of the service's clock: acceptable until Now + 9 minutes.
  AuthHeaders ahead = headers("00000000ffffffff", utcTimeStamp(Now + 240));
  EXPECT_EQ(check.check(ahead, Now), "");
  // The nonce stays remembered while its request is acceptable, e.g. at Now + 400 when created is
  // 160 seconds old; at Now + 541 it is 301 seconds old, and the range refusal is the reason
  // reported.
  EXPECT_EQ(check.check(ahead, Now + 60), "replayed nonce");
  EXPECT_EQ(check.check(ahead, Now + 400), "replayed nonce");
  EXPECT_EQ(check.check(ahead, Now + 541), "created time out of range");
  // Another nonce is accepted meanwhile.
  EXPECT_EQ(check.check(headers("1111111122222222", utcTimeStamp(Now + 400)), Now + 400), "");
}

TEST(AuthReplayTest, NoncesAreForgottenInTheOrderTheirRequestsGoStale) {
  AuthCheck check("ddvqhtwi", Password);
  // Remembered until Now + 540, then until Now + 60: the later one comes first.
  EXPECT_EQ(check.check(headers("aaaaaaaaaaaaaaaa", utcTimeStamp(Now + 240)), Now), "");
  EXPECT_EQ(check.check(headers("bbbbbbbbbbbbbbbb", utcTimeStamp(Now - 240)), Now), "");
  // The same nonces with a fresh created time: only the stale one is forgotten.
  EXPECT_EQ(check.check(headers("bbbbbbbbbbbbbbbb", utcTimeStamp(Now + 100)), Now + 100), "");
  EXPECT_EQ(check.check(headers("aaaaaaaaaaaaaaaa", utcTimeStamp(Now + 100)), Now + 100),
            "replayed nonce");
  // At Now + 541 the request created at Now + 240 is stale, so its nonce has been dropped and the
  // same digits pass again with a fresh time.
  EXPECT_EQ(check.check(headers("aaaaaaaaaaaaaaaa", utcTimeStamp(Now + 541)), Now + 541), "");
}

}  // namespace
