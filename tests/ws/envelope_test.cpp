// The envelope as written on the wire and the reading rules of the answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ws/LarkAuthPlugin.h"
#include "ws/RawHttpServer.h"
#include "ws/RequestTree.h"
#include "ws/ServiceConstants.h"

namespace {

using wstest::ItemSpec;
using wstest::MapSpec;
using wstest::RawHttpServer;
using wstest::RequestTree;

// A 200 answer with an empty operation response, enough for the call to finish while these tests
// look only at what was sent.
const std::string EmptyAnswer = wstest::httpResponse(
    200, wstest::soapEnvelope("<ns1:operationResponse></ns1:operationResponse>"));

// Sends `request` through a binding to a raw listener; returns the body sent.
std::string sentBody(_ns1__operation* request, int* rc = nullptr) {
  // A fresh listener per call; binding.endpoint holds only the pointer from c_str, so the string
  // must outlive the call.
  RawHttpServer server(EmptyAnswer);
  CommonLarkExport1_USCORECommonLarkHttpBinding binding;
  std::string endpoint = server.endpoint();
  binding.endpoint = endpoint.c_str();
  _ns1__operationResponse response;
  // The return code is handed back only when the caller asks, since most cases check the body
  // alone.
  int result = binding.sendOperation(request, &response, "queryVPNExpiration", nullptr);
  if (rc != nullptr) *rc = result;
  return server.body();
}

TEST(EnvelopeWriteTest, EnvelopeHasTheTableNamespacesAndNoHeaderOrEncodingStyle) {
  // One map with one string item; the expected text pins the XML declaration, namespace order and
  // prefixes, and has no SOAP Header element and no encodingStyle attribute.
  RequestTree request({{{"domainName", "CORP", "string"}}});
  std::string expected =
      std::string(
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
          "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
          "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:ns2=\"") +
      SchemaNamespaceUri + "\" xmlns:ns1=\"" + ServiceNamespaceUri +
      "\"><SOAP-ENV:Body><ns1:operation><input><map><item><key>domainName</key><value>CORP</"
      "value><type>string</type></item></map></input></ns1:operation></SOAP-ENV:Body></"
      "SOAP-ENV:Envelope>";
  // Nothing follows the envelope.
  EXPECT_EQ(sentBody(request.get()), expected);
}

struct WriteCase {
  const char* name;
  std::vector<MapSpec> maps;
  // operation is compared with an exact slice of the body, so any change of attribute, whitespace
  // or element order fails the case.
  bool withInput;
  const char* operation;  // the "ns1:operation" element as written
};

class EnvelopeWriteCaseTest : public testing::TestWithParam<WriteCase> {};

TEST_P(EnvelopeWriteCaseTest, OperationElementIsWrittenInOrder) {
  // withInput false leaves the input element out entirely, unlike an input with no maps, which is
  // still written empty.
  RequestTree request(GetParam().maps, GetParam().withInput);
  std::string body = sentBody(request.get());
  // The slice runs from the operation start tag to the Body end tag, so it holds the whole
  // operation element and nothing after it.
  std::size_t start = body.find("<ns1:operation");
  std::size_t end = body.find("</SOAP-ENV:Body>");
  ASSERT_NE(start, std::string::npos) << body;
  EXPECT_EQ(body.substr(start, end - start), GetParam().operation);
}

// A null field omits its element, an empty string writes a self-closed element, and text is
// escaped only for '<' and '&', while quotes and UTF-8 bytes pass through.
const WriteCase WriteCases[] = {
    {"TwoMapsOfTwoItems",
     {{{"a", "1", "string"}, {"b", "2", "int"}}, {{"c", "3", "string"}, {"d", "4", "string"}}},
     true,
     "<ns1:operation><input>"
     "<map><item><key>a</key><value>1</value><type>string</type></item>"
     "<item><key>b</key><value>2</value><type>int</type></item></map>"
     "<map><item><key>c</key><value>3</value><type>string</type></item>"
     "<item><key>d</key><value>4</value><type>string</type></item></map>"
     "</input></ns1:operation>"},
    {"NullValueIsLeftOut",
     {{{"k", nullptr, "string"}}},
     true,
     "<ns1:operation><input><map><item><key>k</key><type>string</type></item></map></input></"
     "ns1:operation>"},
    {"AllNullItemIsEmpty",
     {{{nullptr, nullptr, nullptr}}},
     true,
     "<ns1:operation><input><map><item></item></map></input></ns1:operation>"},
    {"EmptyStringsAreEmptyElements",
     {{{"", "", ""}}},
     true,
     "<ns1:operation><input><map><item><key/><value/><type/></item></map></input></"
     "ns1:operation>"},
    {"MapWithoutItems", {{}}, true, "<ns1:operation><input><map></map></input></ns1:operation>"},
    {"MessageWithoutMaps", {}, true, "<ns1:operation><input></input></ns1:operation>"},
    {"NoInput", {}, false, "<ns1:operation></ns1:operation>"},
    {"EscapedAndUtf8Text",
     {{{"a<b&c", "Zo\xc3\xab \xe2\x9c\x93", "\"q\""}}},
     true,
     "<ns1:operation><input><map><item><key>a&lt;b&amp;c</key><value>Zo\xc3\xab "
     "\xe2\x9c\x93</value><type>\"q\"</type></item></map></input></ns1:operation>"},
};

INSTANTIATE_TEST_SUITE_P(Cases, EnvelopeWriteCaseTest, testing::ValuesIn(WriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EnvelopeWriteTest, NullRequestSendsAnEmptyBody) {
  int rc = -1;
  // A null request still makes a complete call: SOAP_OK and an empty Body element.
  std::string body = sentBody(nullptr, &rc);
  EXPECT_EQ(rc, SOAP_OK);
  EXPECT_NE(body.find("<SOAP-ENV:Body></SOAP-ENV:Body>"), std::string::npos) << body;
}

TEST(EnvelopeWriteTest, LastMessageIsTheEnvelopeSentAndSurvivesAFailedConnect) {
  RawHttpServer server(EmptyAnswer);
  // One binding serves both calls, so the same plugin record is seen before and after the failed
  // connect.
  CommonLarkExport1_USCORECommonLarkHttpBinding binding;
  std::string endpoint = server.endpoint();
  binding.endpoint = endpoint.c_str();
  RequestTree first({{{"n", "1", "int"}}});
  _ns1__operationResponse response;
  ASSERT_EQ(binding.sendOperation(first.get(), &response, "a", nullptr), SOAP_OK);
  std::string sent = server.body();
  // The record holds exactly the bytes the listener received as the body.
  EXPECT_EQ(lookupLarkAuth(binding.soap)->lastMessage, sent);
  // The body, the counted length and the record are exactly the envelope.
  EXPECT_EQ(sent.substr(sent.size() - 20), "</SOAP-ENV:Envelope>");
  EXPECT_NE(server.header().find("\r\nContent-Length: " + std::to_string(sent.size()) + "\r\n"),
            std::string::npos)
      << server.header();

  // A call that fails before reception keeps the previous envelope.
  int closedPort = wstest::RawHttpServer("").port();
  std::string refused = "http://127.0.0.1:" + std::to_string(closedPort) + "/lark";
  binding.endpoint = refused.c_str();
  RequestTree second({{{"n", "2", "int"}}});
  EXPECT_EQ(binding.sendOperation(second.get(), &response, "a", nullptr), SOAP_TCP_ERROR);
  // The connect fails before anything is sent, so the record still holds the first envelope.
  EXPECT_EQ(lookupLarkAuth(binding.soap)->lastMessage, sent);
}

struct ReadCase {
  const char* name;
  const char* answer;  // contents of the SOAP body
  const char* rendered;
};

class EnvelopeReadTest : public testing::TestWithParam<ReadCase> {};

TEST_P(EnvelopeReadTest, AnswerIsReadByTheRules) {
  RawHttpServer server(wstest::httpResponse(200, wstest::soapEnvelope(GetParam().answer)));
  CommonLarkExport1_USCORECommonLarkHttpBinding binding;
  std::string endpoint = server.endpoint();
  binding.endpoint = endpoint.c_str();
  // Any valid request will do; only the reading of the answer is checked, through wstest::render.
  RequestTree request(wstest::accountRequest("CORP", "alice"));
  _ns1__operationResponse response;
  // ASSERT so a failed call does not go on to render a half-filled response.
  ASSERT_EQ(binding.sendOperation(request.get(), &response, "a", nullptr), SOAP_OK);
  EXPECT_EQ(wstest::render(response), GetParam().rendered);
}

// render writes each message as bracketed maps of key=value:type, with null for a missing or nil
// field or item and "-" when there is no output; child order does not matter, a repeated key keeps
// the first, empty text stays empty, and the response element is recognised by its namespace
// whatever the prefix.
const ReadCase ReadCases[] = {
    {"Plain",
     "<ns1:operationResponse><output><map><item><key>expirationDate</key><value>30</"
     "value><type>int</type></item></map></output></ns1:operationResponse>",
     "[[expirationDate=30:int]]"},
    {"ReorderedChildren",
     "<ns1:operationResponse><output><map><item><type>int</type><key>k</key><value>v</value></"
     "item></map></output></ns1:operationResponse>",
     "[[k=v:int]]"},
    {"RepeatedKeyKeepsTheFirst",
     "<ns1:operationResponse><output><map><item><key>first</key><key>second</key><value>v</"
     "value></item></map></output></ns1:operationResponse>",
     "[[first=v:null]]"},
    // The runtime in use collects every "map" of a message, skipping what lies between.
    {"UnknownElementBetweenMaps",
     "<ns1:operationResponse><output><map><item><key>a</key></item></map><other><map/></other>"
     "<map><item><key>b</key></item></map></output></ns1:operationResponse>",
     "[[a=null:null],[b=null:null]]"},
    {"NoOutput", "<ns1:operationResponse></ns1:operationResponse>", "-"},
    {"EmptyAndNilStrings",
     "<ns1:operationResponse><output><map><item><key></key><value xsi:nil=\"true\"/></item>"
     "</map></output></ns1:operationResponse>",
     "[[=null:null]]"},
    {"NilItem",
     "<ns1:operationResponse><output><map><item xsi:nil=\"true\"/></map></output>"
     "</ns1:operationResponse>",
     "[[null]]"},
    {"OtherPrefixForTheService",
     "<svc:operationResponse xmlns:svc=\"http://lark.example.com/service\"><output><map><item>"
     "<key>k</key></item></map></output></svc:operationResponse>",
     "[[k=null:null]]"},
    // Markup inside quoted attribute values is text; a declaration on every element and 64
    // attributes on one are within the input guard's limits.
    {"AttributesAndDeclarationsWithinLimits",
     "<ns1:operationResponse><output xmlns:a=\"urn:a/>\" a:note='1 > 0 /> \"d\"'>"
     "<map xmlns=\"\"><item xmlns=\"\" a:n0=\"0\" a:n1=\"1\" a:n2=\"2\" a:n3=\"3\" a:n4=\"4\" "
     "a:n5=\"5\" a:n6=\"6\" a:n7=\"7\" a:n8=\"8\" a:n9=\"9\" a:n10=\"a\" a:n11=\"b\" "
     "a:n12=\"c\" a:n13=\"d\" a:n14=\"e\" a:n15=\"f\" a:n16=\"g\" a:n17=\"h\" a:n18=\"i\" "
     "a:n19=\"j\" a:n20=\"k\" a:n21=\"l\" a:n22=\"m\" a:n23=\"n\" a:n24=\"o\" a:n25=\"p\" "
     "a:n26=\"q\" a:n27=\"r\" a:n28=\"s\" a:n29=\"t\" a:n30=\"u\" a:n31=\"v\" a:n32=\"w\" "
     "a:n33=\"x\" a:n34=\"y\" a:n35=\"z\" a:n36=\"A\" a:n37=\"B\" a:n38=\"C\" a:n39=\"D\" "
     "a:n40=\"E\" a:n41=\"F\" a:n42=\"G\" a:n43=\"H\" a:n44=\"I\" a:n45=\"J\" a:n46=\"K\" "
     "a:n47=\"L\" a:n48=\"M\" a:n49=\"N\" a:n50=\"O\" a:n51=\"P\" a:n52=\"Q\" a:n53=\"R\" "
     "a:n54=\"S\" a:n55=\"T\" a:n56=\"U\" a:n57=\"V\" a:n58=\"W\" a:n59=\"X\" a:n60=\"Y\" "
     "a:n61=\"Z\" a:n62 = '/>'><key xmlns=\"\">k</key></item></map></output>"
     "</ns1:operationResponse>",
     "[[k=null:null]]"},
    // References belong to the encoded style, not to the service's literal answers.
    {"ReferencesAreNotFollowed",
     "<ns1:operationResponse><output><map><item href=\"#a\"/><item><key>k</key></item></map>"
     "</output></ns1:operationResponse><ns2:Item id=\"a\"><key>referenced</key></ns2:Item>",
     "[[null=null:null,k=null:null]]"},
    {"Utf8Text",
     "<ns1:operationResponse><output><map><item><key>Zo\xc3\xab</key><value>\xe2\x9c\x93</value>"
     "</item></map></output></ns1:operationResponse>",
     "[[Zo\xc3\xab=\xe2\x9c\x93:null]]"},
};

INSTANTIATE_TEST_SUITE_P(Cases, EnvelopeReadTest, testing::ValuesIn(ReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct FaultCase {
  const char* name;
  const char* faultcode;
  // The value sendOperation must return for this faultcode.
  int code;
};

class FaultCodeTest : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultCodeTest, FaultCodeGivesTheCallsCodeAndTheDetailStaysReadable) {
  // A 500 answer carrying a Fault with the same detail in every case, so only the faultcode
  // varies.
  RawHttpServer server(wstest::httpResponse(
      500, wstest::soapEnvelope(std::string("<SOAP-ENV:Fault><faultcode>") + GetParam().faultcode +
                                "</faultcode><faultstring>Broken</faultstring><detail>"
                                "<ns1:ApplicationException_element><ErrorID>7</ErrorID>"
                                "<ErrorCode>E42</ErrorCode></ns1:ApplicationException_element>"
                                "</detail></SOAP-ENV:Fault>")));
  CommonLarkExport1_USCORECommonLarkHttpBinding binding;
  std::string endpoint = server.endpoint();
  binding.endpoint = endpoint.c_str();
  RequestTree request(wstest::accountRequest("CORP", "alice"));
  _ns1__operationResponse response;
  EXPECT_EQ(binding.sendOperation(request.get(), &response, "a", nullptr), GetParam().code);
  // The detail is parsed into ApplicationException whatever the faultcode, and the fault stays
  // reachable on the context after the call returns.
  ASSERT_NE(binding.soap->fault, nullptr);
  ASSERT_NE(binding.soap->fault->detail, nullptr);
  const ns2__ApplicationException* error =
      binding.soap->fault->detail->ns1__ApplicationException_USCOREelement;
  ASSERT_NE(error, nullptr);
  EXPECT_STREQ(error->ErrorID, "7");
  EXPECT_STREQ(error->ErrorCode, "E42");
  // ErrorMessage is absent from the detail, so it stays null rather than empty.
  EXPECT_EQ(error->ErrorMessage, nullptr);
}

// The four standard SOAP 1.1 codes map to their own constants; a code in the service's namespace
// gives the generic SOAP_FAULT.
const FaultCase FaultCases[] = {
    {"Server", "SOAP-ENV:Server", SOAP_SVR_FAULT},
    {"Client", "SOAP-ENV:Client", SOAP_CLI_FAULT},
    {"MustUnderstand", "SOAP-ENV:MustUnderstand", SOAP_MUSTUNDERSTAND},
    {"VersionMismatch", "SOAP-ENV:VersionMismatch", SOAP_VERSIONMISMATCH},
    {"ServiceNamespace", "ns1:Expired", SOAP_FAULT},
};

INSTANTIATE_TEST_SUITE_P(Codes, FaultCodeTest, testing::ValuesIn(FaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
