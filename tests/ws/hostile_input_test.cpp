// Bad answers from the network end the call with a code and a trace: never a
// crash, never a hang past the time-outs.
#include <gtest/gtest.h>

#include <Poco/Exception.h>

#include <string>

#include "ws/InputGuard.h"
#include "ws/RawHttpServer.h"
#include "ws/RequestTree.h"
#include "ws/WSProxy.h"

namespace {

using tarn::ws::WSProxy;

std::string nested(int levels) {
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += "<a>";
    close += "</a>";
  }
  return "<ns1:operationResponse>" + open + close + "</ns1:operationResponse>";
}

// An item whose start tag carries `attributes` attributes.
std::string manyAttributes(int attributes) {
  std::string tag = "<item";
  for (int i = 0; i < attributes; ++i) tag += " a" + std::to_string(i) + "=\"1\"";
  return "<ns1:operationResponse><output><map>" + tag +
         "><key>expirationDate</key><value>30</value></item></map></output>"
         "</ns1:operationResponse>";
}

// `elements` unknown elements in an item, each declaring one namespace.
std::string manyNamespaces(int elements) {
  std::string inside;
  for (int i = 0; i < elements; ++i) inside += "<x xmlns:p=\"urn:p\"/>";
  return "<ns1:operationResponse><output><map><item>" + inside +
         "<key>expirationDate</key></item></map></output></ns1:operationResponse>";
}

// The levels the envelope adds around nested(): Envelope, Body, operationResponse.
constexpr int EnvelopeLevels = 3;
// The namespaces soapEnvelope() declares.
constexpr int EnvelopeNamespaces = 4;

// `text` repeated `times` times.
std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// An answer with one map whose item "expirationDate" is 30 and carries `inside` before its key.
std::string answerWith(const std::string& inside, const std::string& extraHeaders = "") {
  return wstest::httpResponse(
      200,
      wstest::soapEnvelope("<ns1:operationResponse><output><map><item>" + inside +
                           "<key>expirationDate</key><value>30</value></item></map></output>"
                           "</ns1:operationResponse>"),
      extraHeaders);
}

// An answer of exactly `length` bytes, HTTP header included: answerWith() padded by a comment.
std::string answerOfLength(std::size_t length) {
  std::size_t padding = 0;
  std::string reply;
  for (int round = 0; round < 3; ++round) {
    reply = answerWith("<!--" + std::string(padding, 'x') + "-->");
    padding += length - reply.size();
  }
  EXPECT_EQ(reply.size(), length);
  return reply;
}

std::string bigAnswer(std::size_t bytes) {
  return "<ns1:operationResponse><output><map><item><key>k</key><value>" + std::string(bytes, 'x') +
         "</value></item></map></output></ns1:operationResponse>";
}

const char EntityExpansion[] =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [<!ENTITY lol \"lollollollollollollollollol\">"
    "<!ENTITY lol2 \"&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;\">"
    "<!ENTITY lol3 \"&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;\">]>"
    "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "xmlns:ns1=\"http://lark.example.com/service\"><SOAP-ENV:Body><ns1:operationResponse>"
    "<output><map><item><key>&lol3;</key></item></map></output></ns1:operationResponse>"
    "</SOAP-ENV:Body></SOAP-ENV:Envelope>";

struct HostileCase {
  const char* name;
  std::string reply;  // the raw bytes sent back
  int code = 0;       // the code expected, 0 for any nonzero one
};

class HostileInputTest : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileInputTest, EndsWithCodeAndTrace) {
  wstest::RawHttpServer server(GetParam().reply);
  WSProxy proxy;
  proxy.setOption(WSProxy::RecvTimeoutOption, 5);
  proxy.setOption(WSProxy::SendTimeoutOption, 5);
  wstest::RequestTree request(wstest::accountRequest("CORP", "alice"));
  _ns1__operationResponse response;
  std::string endpoint = server.endpoint();
  try {
    proxy.call(endpoint.c_str(), "a", request.get(), &response, nullptr);
    ADD_FAILURE() << "accepted: " << wstest::render(response).substr(0, 200);
  } catch (const Poco::Exception& e) {
    EXPECT_NE(e.code(), 0);
    if (GetParam().code != 0) {
      EXPECT_EQ(e.code(), GetParam().code);
    }
    EXPECT_NE(e.message().find("\r\nSoap return code = "), std::string::npos);
    EXPECT_NE(e.message().find("sent msg: <?xml"), std::string::npos);
  }
}

const HostileCase HostileCases[] = {
    {"NotXml", wstest::httpResponse(200, "this is not XML at all")},
    {"Empty200", wstest::httpResponse(200, "")},
    {"TruncatedEnvelope",
     wstest::httpResponse(200, wstest::soapEnvelope(bigAnswer(10)).substr(0, 200))},
    {"BodyShorterThanContentLength",
     "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 5000\r\n\r\n<?xml "
     "version=\"1.0\"?><SOAP-ENV:Envelope"},
    {"NotHttp", "garbage\r\n\r\n"},
    {"TensOfMegabytes", wstest::httpResponse(200, wstest::soapEnvelope(bigAnswer(40u << 20)))},
    {"TenThousandLevels", wstest::httpResponse(200, wstest::soapEnvelope(nested(10000))),
     SOAP_LEVEL},
    {"EntityExpansion", wstest::httpResponse(200, EntityExpansion), SOAP_SYNTAX_ERROR},
    // The runtime's work grows with the square of both counts.
    {"HundredThousandAttributes",
     wstest::httpResponse(200, wstest::soapEnvelope(manyAttributes(100000))), SOAP_SYNTAX_ERROR},
    {"SixtyFiveAttributes", wstest::httpResponse(200, wstest::soapEnvelope(manyAttributes(65))),
     SOAP_SYNTAX_ERROR},
    {"ThousandsOfNamespaceDeclarations",
     wstest::httpResponse(200, wstest::soapEnvelope(manyNamespaces(2000))), SOAP_SYNTAX_ERROR},
    {"UndeclaredPrefix",
     wstest::httpResponse(200, "<?xml version=\"1.0\"?><x:Envelope><x:Body/></x:Envelope>")},
    // One past each limit of the guard.
    {"OneLevelTooDeep",
     wstest::httpResponse(200,
                          wstest::soapEnvelope(nested(InputGuardMaxDepth - EnvelopeLevels + 1))),
     SOAP_LEVEL},
    {"OneNamespaceDeclarationTooMany",
     wstest::httpResponse(200, wstest::soapEnvelope(manyNamespaces(InputGuardMaxNamespaces -
                                                                   EnvelopeNamespaces + 1))),
     SOAP_SYNTAX_ERROR},
    // "/>" in text closes nothing: it cannot hide levels from the guard.
    {"SlashGreaterThanInTextHidesNoLevel", answerWith(repeat("<a>/>", InputGuardMaxDepth)),
     SOAP_LEVEL},
    // Where the runtime would end a comment or an instruction before XML does, the markup it
    // then reads is not skipped: such answers are refused.
    {"DoubleHyphenInsideComment", answerWith("<!-- a -- > " + repeat("<a>", 2000) + " -->"),
     SOAP_SYNTAX_ERROR},
    {"GreaterThanAfterQuestionMarkInInstruction",
     answerWith("<?note ? > " + repeat("<a>", 2000) + " ?>"), SOAP_SYNTAX_ERROR},
    {"BlankAfterLessThan", answerWith("< !-- " + repeat("<a>", 2000) + " -->"), SOAP_SYNTAX_ERROR},
    {"DeclarationOtherThanCdata", answerWith("<![IGNORE[ <a> ]]>"), SOAP_SYNTAX_ERROR},
    {"LowerCaseDoctype", answerWith("<!doctype x>"), SOAP_SYNTAX_ERROR},
    // An answer without HTTP header is guarded as well, also when it fits in one read.
    {"BareAnswerWithDoctype", EntityExpansion, SOAP_SYNTAX_ERROR},
    {"OneByteLongerThanAllowed", answerOfLength(MaxAnswerLength + 1)},
    {"BareAnswerTooDeep", wstest::soapEnvelope(nested(InputGuardMaxDepth)), SOAP_LEVEL},
};

INSTANTIATE_TEST_SUITE_P(Cases, HostileInputTest, testing::ValuesIn(HostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// answerWith("") with `prologue` between the XML declaration and the envelope.
std::string beforeEnvelope(const std::string& prologue) {
  std::string reply = answerWith("");
  const std::size_t envelope = reply.find("<SOAP-ENV:Envelope");
  return wstest::httpResponse(
      200, reply.substr(reply.find("<?xml"), envelope - reply.find("<?xml")) + prologue +
               reply.substr(envelope));
}

// Answers the guard must read: what looks like markup inside comments, CDATA sections and
// processing instructions is text, and each limit itself is allowed.
struct ValidCase {
  const char* name;
  std::string reply;
  std::string answer;  // as wstest::render shows it
};

const std::string Days30 = "[[expirationDate=30:null]]";

class GuardReadsValidAnswerTest : public testing::TestWithParam<ValidCase> {};

TEST_P(GuardReadsValidAnswerTest, AnswerIsRead) {
  wstest::RawHttpServer server(GetParam().reply);
  WSProxy proxy;
  proxy.setOption(WSProxy::RecvTimeoutOption, 5);
  wstest::RequestTree request(wstest::accountRequest("CORP", "alice"));
  _ns1__operationResponse response;
  std::string endpoint = server.endpoint();
  try {
    EXPECT_EQ(proxy.call(endpoint.c_str(), "a", request.get(), &response, nullptr), 0);
  } catch (const Poco::Exception& e) {
    FAIL() << "refused with " << e.code() << ": " << e.message().substr(0, 300);
  }
  EXPECT_EQ(wstest::render(response), GetParam().answer);
}

const ValidCase ValidCases[] = {
    {"LessThanAndManyAttributeLookalikesInCdata",
     answerWith("<type><![CDATA[a < b" + repeat(" x=1", 100) + "]]></type>"),
     "[[expirationDate=30:a < b" + repeat(" x=1", 100) + "]]"},
    {"DeclarationLookalikeInComment", answerWith("<!-- <!Do not edit -->"), Days30},
    {"DoctypeLookalikeInCommentBeforeTheEnvelope",
     beforeEnvelope("<!-- <!DOCTYPE x [<!ENTITY a \"b\">]> -->\n"), Days30},
    {"LevelsInComment", answerWith("<!--" + repeat("<a>", 2000) + "-->"), Days30},
    {"EmptyCommentAndSingleHyphens", answerWith("<!----><!-- a - b -><- -->"), Days30},
    {"CdataEndingInThreeBrackets", answerWith("<type><![CDATA[x]]]></type>"),
     "[[expirationDate=30:x]]]"},
    {"MarkupInInstructionBeforeItsQuestionMark", answerWith("<?note <a><a> <!DOCTYPE ?>"), Days30},
    {"QuestionMarkInsideInstruction", answerWith("<?note is it? yes?>"), Days30},
    {"MarkupInHttpHeader", answerWith("", "X-Note: <!DOCTYPE <a <b\r\n"), Days30},
    // Each limit itself.
    {"DeepestAllowed",
     wstest::httpResponse(200, wstest::soapEnvelope(nested(InputGuardMaxDepth - EnvelopeLevels))),
     "-"},
    {"MostAttributesAllowed",
     wstest::httpResponse(200, wstest::soapEnvelope(manyAttributes(InputGuardMaxAttributes))),
     Days30},
    {"MostNamespaceDeclarationsAllowed",
     wstest::httpResponse(
         200, wstest::soapEnvelope(manyNamespaces(InputGuardMaxNamespaces - EnvelopeNamespaces))),
     "[[expirationDate=null:null]]"},
    {"LongestAllowed", answerOfLength(MaxAnswerLength), Days30},
    // Deep, and longer than the runtime's first read: the part of the body that first read
    // held is counted once.
    {"DeepPastTheFirstRead",
     answerWith(repeat("<a>", 900) + std::string(100000, 'x') + repeat("</a>", 900)), Days30},
};

INSTANTIATE_TEST_SUITE_P(Cases, GuardReadsValidAnswerTest, testing::ValuesIn(ValidCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
