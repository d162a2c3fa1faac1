// The request header block as it reaches the wire, captured by a raw listener.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "ws/LarkAuthPlugin.h"
#include "ws/RawHttpServer.h"
#include "ws/TimeStamp.h"
#include "ws/WSProxy.h"

namespace {

using tarn::ws::utcTimeStamp;
using wstest::RawHttpServer;

const std::string EmptyAnswer = wstest::httpResponse(
    200, wstest::soapEnvelope("<ns1:operationResponse></ns1:operationResponse>"));

// Splits on CR LF and keeps only terminated lines, so the blank line closing the header block
// becomes an empty last entry and an unterminated tail is dropped.
std::vector<std::string> headerLines(const std::string& header) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = header.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(header.substr(start, end - start));
  return lines;
}

// Matches the name case-sensitively at the start of a line followed by ": "; a missing header
// yields the marker "<absent>" so comparisons fail visibly.
std::string valueOf(const std::vector<std::string>& lines, const std::string& name) {
  for (const std::string& line : lines)
    if (line.compare(0, name.size() + 2, name + ": ") == 0) return line.substr(name.size() + 2);
  return "<absent>";
}

std::string decodeBase64(const std::string& text) {
  // EVP_DecodeBlock counts padding as output bytes, so the trailing '=' characters are counted and
  // subtracted: 24 characters ending in "==" decode to 18, trimmed to 16.
  std::string out(text.size(), '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(&out[0]),
                          reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size()));
  if (n < 0) return "<invalid>";
  std::size_t padding = 0;
  for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) ++padding;
  out.resize(static_cast<std::size_t>(n) - padding);
  return out;
}

// A 20-byte SHA-1 digest encodes to 28 characters ending in one '=', the shape checked for
// x-ws-password.
std::string sha1Base64(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr);
  unsigned char encoded[64];
  int n = EVP_EncodeBlock(encoded, digest, static_cast<int>(length));
  return std::string(reinterpret_cast<char*>(encoded), static_cast<std::size_t>(n));
}

// Performs one call against a fresh listener and returns its header lines.
struct CapturedRequest {
  // The raw header block and body as the listener received them, the header split into lines, and
  // the plugin's copy of the last envelope sent.
  std::string header;
  std::string body;
  std::vector<std::string> lines;
  std::string lastMessage;
};

// Each call uses a new listener and a new proxy, so two calls share no plugin record; the call's
// return code is ignored and only what reached the wire is inspected.
CapturedRequest callOnce(const char* created, const char* action = "queryVPNExpiration") {
  RawHttpServer server(EmptyAnswer);
  tarn::ws::WSProxy proxy;
  _ns1__operation request;
  _ns1__operationResponse response;
  std::string endpoint = server.endpoint();
  proxy.call(endpoint.c_str(), action, &request, &response, created);
  CapturedRequest captured{server.header(), server.body(), headerLines(server.header()), ""};
  // Read before proxy is destroyed at the end of this function, since the record belongs to its
  // soap context.
  captured.lastMessage = lookupLarkAuth(proxy.soap)->lastMessage;
  return captured;
}

TEST(AuthHeaderTest, HeaderBlockIsExactWithFourHeadersAfterSoapAction) {
  CapturedRequest request = callOnce("2024-05-01 10:20:30");
  const std::vector<std::string>& lines = request.lines;
  // Eleven header lines plus the empty entry for the closing blank line; the size assertion stops
  // the test before any index below runs out of range.
  ASSERT_EQ(lines.size(), 12u) << request.header;
  EXPECT_EQ(lines[0], "POST /lark HTTP/1.1");
  EXPECT_TRUE(std::regex_match(lines[1], std::regex("Host: 127\\.0\\.0\\.1:[0-9]+"))) << lines[1];
  EXPECT_EQ(lines[2], "User-Agent: Tarn Framework");
  EXPECT_EQ(lines[3], "Content-Type: text/xml; charset=utf-8");
  EXPECT_EQ(lines[4], "Content-Length: " + std::to_string(request.body.size()));
  EXPECT_EQ(lines[5], "Connection: close");
  EXPECT_EQ(lines[6], "SOAPAction: \"queryVPNExpiration\"");
  EXPECT_EQ(lines[7], "x-ws-username: ddvqhtwi");
  // A 16-byte nonce encodes to 22 characters plus "==" padding.
  EXPECT_TRUE(std::regex_match(lines[8], std::regex("x-ws-nonce: [A-Za-z0-9+/]{22}==")))
      << lines[8];
  // The supplied "2024-05-01 10:20:30" is sent with the blank turned into T and a Z appended.
  EXPECT_EQ(lines[9], "x-ws-created: 2024-05-01T10:20:30Z");
  EXPECT_TRUE(std::regex_match(lines[10], std::regex("x-ws-password: [A-Za-z0-9+/]{27}=")))
      << lines[10];
  EXPECT_EQ(lines[11], "");

  // The digest, recomputed from what was captured.
  std::string nonce = decodeBase64(valueOf(lines, "x-ws-nonce"));
  EXPECT_TRUE(std::regex_match(nonce, std::regex("[0-9a-f]{16}"))) << nonce;
  EXPECT_EQ(valueOf(lines, "x-ws-password"),
            sha1Base64(nonce + valueOf(lines, "x-ws-created") + BuiltInPassword));
  // The envelope captured by the plugin is the body that was sent.
  EXPECT_EQ(request.lastMessage, request.body);
}

TEST(AuthHeaderTest, NullActionGivesTwoQuotesAndNoncesDiffer) {
  // With a null created time and a null action the action goes out as an empty quoted value, and
  // two separate calls must draw different nonces.
  CapturedRequest first = callOnce(nullptr, nullptr);
  CapturedRequest second = callOnce(nullptr, nullptr);
  EXPECT_EQ(first.lines[6], "SOAPAction: \"\"");
  EXPECT_NE(valueOf(first.lines, "x-ws-nonce"), valueOf(second.lines, "x-ws-nonce"));
}

TEST(AuthHeaderTest, ThroughAProxyTheFullUrlAndProxyCredentialsPrecedeSoapAction) {
  RawHttpServer server(EmptyAnswer);
  tarn::ws::WSProxy proxy;
  proxy.soap->proxy_host = "127.0.0.1";
  // The proxy settings point at the raw listener itself, so it receives the request as a forward
  // proxy would and the host in the URL need not exist.
  proxy.soap->proxy_port = server.port();
  proxy.soap->proxy_userid = "user";
  proxy.soap->proxy_passwd = "secret";
  _ns1__operation request;
  _ns1__operationResponse response;
  proxy.call("http://service.invalid:8080/lark", "q", &request, &response, nullptr);
  std::vector<std::string> lines = headerLines(server.header());
  // One line more than a direct call: Proxy-Authorization sits before SOAPAction, shifting it and
  // the authentication headers down by one.
  ASSERT_EQ(lines.size(), 13u) << server.header();
  EXPECT_EQ(lines[0], "POST http://service.invalid:8080/lark HTTP/1.1");
  EXPECT_EQ(lines[1], "Host: service.invalid:8080");
  EXPECT_EQ(lines[6], "Proxy-Authorization: Basic dXNlcjpzZWNyZXQ=");
  EXPECT_EQ(lines[7], "SOAPAction: \"q\"");
  EXPECT_EQ(lines[8], "x-ws-username: ddvqhtwi");
}

struct CreatedCase {
  const char* name;
  const char* supplied;
  const char* sent;  // null: the current UTC time
};

class CreatedTest : public testing::TestWithParam<CreatedCase> {};

TEST_P(CreatedTest, CreatedHeaderFollowsTheTimeStampRules) {
  // Stamps taken before and after the call, so a call that crosses a second boundary still matches
  // one of them.
  std::string before = utcTimeStamp(std::time(nullptr));
  CapturedRequest request = callOnce(GetParam().supplied);
  std::string after = utcTimeStamp(std::time(nullptr));
  std::string sent = valueOf(request.lines, "x-ws-created");
  if (GetParam().sent != nullptr) {
    EXPECT_EQ(sent, GetParam().sent);
  } else {
    // 20 characters is the YYYY-MM-DDTHH:MM:SSZ form.
    EXPECT_EQ(sent.size(), 20u);
    EXPECT_TRUE(sent == before || sent == after) << sent;
  }
  std::string nonce = decodeBase64(valueOf(request.lines, "x-ws-nonce"));
  // Whatever created text was sent, the digest must cover exactly that text.
  EXPECT_EQ(valueOf(request.lines, "x-ws-password"), sha1Base64(nonce + sent + BuiltInPassword));
}

// A fraction is cut off, a bare date gets only the T, and supplied text of 32 characters or more
// is replaced by the current time, while 31 characters are still converted.
const CreatedCase CreatedCases[] = {
    {"Null", nullptr, nullptr},
    {"BlankSeparated", "2024-05-01 10:20:30", "2024-05-01T10:20:30Z"},
    {"Fraction", "2024-05-01 10:20:30.123", "2024-05-01T10:20:30Z"},
    {"AlreadyIso", "2024-05-01T10:20:30Z", "2024-05-01T10:20:30Z"},
    {"Short", "2024-05-01", "2024-05-01T"},
    {"ThirtyOneCharacters", "2024-05-01 10:20:30.12345678901", "2024-05-01T10:20:30Z"},
    {"ThirtyTwoCharacters", "2024-05-01 10:20:30.123456789012", nullptr},
    {"Long", "2024-05-01 10:20:30.123456789012345678901234567890", nullptr},
};

INSTANTIATE_TEST_SUITE_P(Rules, CreatedTest, testing::ValuesIn(CreatedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CreatedStampTest, ShortTextNeverCarriesTheEarlierStamp) {
  // Zero-initialised, so the second, shorter text shows whether the tail of the first stamp is
  // left behind.
  LarkAuthData data{};
  setLarkAuthCreated(data, "2024-05-01 10:20:30");
  setLarkAuthCreated(data, "2024-05-01");
  EXPECT_STREQ(data.created, "2024-05-01T");
}

TEST(PluginRecordTest, HooksWithoutARecordReportThePluginError) {
  struct soap* bare = soap_new();
  ASSERT_NE(bare, nullptr);
  // A bare context carries no plugin record, and every hook tried returns SOAP_PLUGIN_ERROR.
  EXPECT_EQ(authPostHeader(bare, "Host", "example"), SOAP_PLUGIN_ERROR);
  EXPECT_EQ(authParseHeader(bare, "x-auth-result", "OK"), SOAP_PLUGIN_ERROR);
  EXPECT_EQ(authPrepareInitSend(bare), SOAP_PLUGIN_ERROR);
  EXPECT_EQ(authPrepareInitRecv(bare), SOAP_PLUGIN_ERROR);
  EXPECT_EQ(authPrepareSend(bare, "<x/>", 4), SOAP_PLUGIN_ERROR);
  soap_free(bare);
}

TEST(PluginRecordTest, CopiedContextGetsItsOwnRecord) {
  tarn::ws::WSProxy proxy;
  LarkAuthData* original = lookupLarkAuth(proxy.soap);
  ASSERT_NE(original, nullptr);
  setLarkAuthCreated(*original, "2024-05-01 10:20:30");
  original->lastMessage = "envelope";
  // The copy must get a separate record holding the same created stamp and last message.
  struct soap* copy = soap_copy(proxy.soap);
  ASSERT_NE(copy, nullptr);
  LarkAuthData* copied = lookupLarkAuth(copy);
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, original);
  EXPECT_STREQ(copied->created, "2024-05-01T10:20:30Z");
  EXPECT_EQ(copied->lastMessage, "envelope");
  copied->lastMessage = "changed";
  // Changing the copy's lastMessage leaves the original's unchanged, so the two records share no
  // string.
  EXPECT_EQ(original->lastMessage, "envelope");
  // Each context frees its own record (the sanitizer build reports a double free).
  soap_destroy(copy);
  soap_end(copy);
  soap_free(copy);
}

}  // namespace
