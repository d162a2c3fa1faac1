// The service contract with other SOAP toolkits, both ways, over loopback: python3-zeep reads
// the WSDL that expiration-service serves and calls it; a service that the npm package `soap`
// builds from the same WSDL answers `diagnoser query`. Each toolkit signs or checks the
// authentication headers with its own digest and Base64.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/PlatformFiles.h"
#include "ws/LarkAuthPlugin.h"
#include "ws/ServiceProcess.h"

namespace {

using testing_platform::TempDir;
using wstest::ServiceProcess;

constexpr char SystemPython[] = "/usr/bin/python3";  // where Debian's python3-zeep lives

// An unset variable yields an empty string, so paths built on it then start at the filesystem
// root.
std::string buildDir() {
  const char* dir = std::getenv("DIAGNOSER_BUILD_DIR");
  return dir != nullptr ? dir : "";
}

// A missing or unreadable file yields an empty string; binary mode keeps the CRLF bytes of HTTP
// and WSDL text as they are.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each embedded single quote closes the quoting, adds an escaped quote and reopens it: it's
// becomes 'it'\''s', so /bin/sh passes every argument through unchanged.
std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Runs `argv` with stderr kept apart; returns its exit status and fills `out` and `err`.
int runCommand(const std::vector<std::string>& argv, std::string& out, std::string& err) {
  // The directory holds the stderr file only for this call and is removed with it on return, after
  // the file has been read.
  TempDir dir;
  std::string command;
  for (const std::string& arg : argv) command += shellQuoted(arg) + " ";
  // popen captures stdout alone, so stderr goes to a file; the two streams never mix in `out`.
  command += "2>" + shellQuoted(dir.path() + "/stderr");
  out.clear();
  FILE* pipe = ::popen(command.c_str(), "r");
  // -1 here and below cannot be confused with a real exit code, which lies in 0..255.
  if (pipe == nullptr) return -1;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = ::pclose(pipe);
  err = readFile(dir.path() + "/stderr");
  // A command ended by a signal also reports -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One HTTP GET on loopback, naming `host` (default: the address itself) in its Host header;
// returns the whole answer, header and body.
std::string httpGet(int port, const std::string& target, std::string host = {}) {
  if (host.empty()) host = "127.0.0.1:" + std::to_string(port);
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    // Connection: close makes the server end the connection after its answer, so the recv loop
    // stops at end of stream instead of waiting for more.
    const std::string request =
        "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\nConnection: close\r\n\r\n";
    // A short send counts as failure and leaves the answer empty; the callers' assertions then
    // show the empty answer.
    if (::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      ssize_t n;
      while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, n);
    }
  }
  ::close(fd);
  return answer;
}

std::string generatedWsdl() { return readFile(CONTRACT_WSDL); }

// The generated WSDL with its service location replaced, as the service should serve it.
std::string wsdlAt(const std::string& location) {
  // The first ":address location=\"" is found whatever its namespace prefix, and the text up to
  // the next quote is replaced; with no such attribute the result is empty, so any comparison with
  // it fails.
  std::string text = generatedWsdl();
  const std::string attribute = ":address location=\"";
  std::size_t start = text.find(attribute);
  if (start == std::string::npos) return {};
  start += attribute.size();
  return text.replace(start, text.find('"', start) - start, location);
}

// Three paths times two spellings of the query make six requests; each must return 200, text/xml
// and exactly the generated WSDL, its location set to base plus that path.
TEST(ServedWsdlTest, AnyPathWithWsdlQueryGetsTheGeneratedContractAtTheServicesAddress) {
  const std::string wsdl = generatedWsdl();
  ASSERT_NE(wsdl.find("<SOAP:operation soapAction=\"queryVPNExpiration\"/>"), std::string::npos)
      << wsdl;
  ServiceProcess service({"--days", "30"});
  const std::string base = "http://127.0.0.1:" + std::to_string(service.port());
  for (const std::string path : {"/", "/lark", "/LARK/Skiff/Services"}) {
    for (const std::string query : {"?wsdl", "?WSDL"}) {
      const std::string answer = httpGet(service.port(), path + query);
      const std::size_t body = answer.find("\r\n\r\n");
      ASSERT_NE(body, std::string::npos) << path << query << ": " << answer;
      // The header is kept through its final CRLF, so the Content-Type search below can require
      // CRLF on both sides of the line.
      const std::string header = answer.substr(0, body + 2);
      EXPECT_EQ(header.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << header;
      EXPECT_NE(header.find("\r\nContent-Type: text/xml\r\n"), std::string::npos) << header;
      EXPECT_EQ(answer.substr(body + 4), wsdlAt(base + path)) << path << query;
    }
  }
  // Other GET requests keep the runtime's refusal.
  EXPECT_EQ(httpGet(service.port(), "/lark").rfind("HTTP/1.1 405 ", 0), 0u);
  // A query of "wsdl=1" is not the bare wsdl query, so it is refused like a plain GET.
  EXPECT_EQ(httpGet(service.port(), "/lark?wsdl=1").rfind("HTTP/1.1 405 ", 0), 0u);
  // The service must exit with status 0 when stopped.
  EXPECT_EQ(service.stop(), 0);
}

// The location the WSDL served for `target` (with `host` in the request) names.
std::string servedLocation(int port, const std::string& target, const std::string& host) {
  const std::string answer = httpGet(port, target, host);
  const std::string attribute = ":address location=\"";
  std::size_t start = answer.find(attribute);
  // Returning the whole answer inside the text makes a failed comparison show what was served.
  if (start == std::string::npos) return "(none in: " + answer + ")";
  start += attribute.size();
  return answer.substr(start, answer.find('"', start) - start);
}

// On a wildcard listen address the location is built from the request's Host header: an IPv6
// literal stays bracketed, a Host with quote or markup characters is replaced by localhost and the
// port, and markup in the path is written as XML entities.
TEST(ServedWsdlTest, WildcardListenAddressNamesTheHostTheRequestNamedWhenItIsPlain) {
  ServiceProcess service({"--listen", "0.0.0.0:0", "--days", "30"});
  const std::string port = std::to_string(service.port());
  struct Case {
    std::string target;
    std::string host;
    std::string location;
  };
  for (const Case& c : std::vector<Case>{
           {"/lark?wsdl", "vpn.example.com:8080", "http://vpn.example.com:8080/lark"},
           {"/?wsdl", "[::1]:" + port, "http://[::1]:" + port + "/"},
           // A Host header unfit for a URL, or a path with markup, stays out of the XML.
           {"/lark?wsdl", "a\"<b>", "http://localhost:" + port + "/lark"},
           {"/a\"<b>&?wsdl", "127.0.0.1:" + port,
            "http://127.0.0.1:" + port + "/a&quot;&lt;b&gt;&amp;"}})
    EXPECT_EQ(servedLocation(service.port(), c.target, c.host), c.location) << c.host << c.target;
  EXPECT_EQ(service.stop(), 0);
}

// What the zeep client printed: "name=value" lines.
std::map<std::string, std::string> parseLines(const std::string& text) {
  // Lines are split at their first '=', so a value may itself contain '='; lines without one are
  // skipped, and a repeated name keeps its last value.
  std::map<std::string, std::string> fields;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) fields[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return fields;
}

struct ZeepCase {
  const char* name;
  const char* user;
  const char* password;  // the one zeep's digest is made with
  std::map<std::string, std::string> expected;
};

class ZeepClientTest : public testing::TestWithParam<ZeepCase> {};

// The test is skipped, not failed, when the system Python cannot import zeep.
TEST_P(ZeepClientTest, CallsTheServiceFromItsServedWsdl) {
  std::string out;
  std::string err;
  if (runCommand({SystemPython, "-c", "import zeep"}, out, err) != 0)
    GTEST_SKIP() << "python3-zeep is not installed for " << SystemPython
                 << " (scripts/setup.sh installs it): " << err;
  TempDir dir;
  // Only CORP\alice is listed, with 42, so bob is an account the service does not know.
  const std::string accounts = dir.Write("accounts", "CORP\\alice 42\n");
  ServiceProcess service({"--accounts", accounts});
  const ZeepCase& c = GetParam();
  const std::string wsdl = "http://127.0.0.1:" + std::to_string(service.port()) + "/lark?wsdl";
  // The client script gets the WSDL URL, the domain, the user to query, then the user name and
  // password it signs the authentication header with.
  ASSERT_EQ(runCommand({SystemPython, INTEROP_SOURCE_DIR "/zeep_client.py", wsdl, "CORP", c.user,
                        BuiltInUserName, c.password},
                       out, err),
            0)
      << err << service.log();
  // The whole map is compared, so a field printed beyond the expected ones fails the test.
  EXPECT_EQ(parseLines(out), c.expected) << out << service.log();
}

// A listed account with the right digest gets its days; a wrong digest is refused as a client
// fault; an unknown account passes authentication but gets a fault with its error details.
INSTANTIATE_TEST_SUITE_P(
    Accounts, ZeepClientTest,
    testing::Values(
        ZeepCase{"ListedAccount", "alice", BuiltInPassword, {{"authResult", "OK"}, {"days", "42"}}},
        ZeepCase{"WrongDigest",
                 "alice",
                 "WinterHarbour",
                 {{"authResult", "FAILED"},
                  {"fault.code", "SOAP-ENV:Client"},
                  {"fault.message", "Authentication failed"}}},
        ZeepCase{"UnknownAccount",
                 "bob",
                 BuiltInPassword,
                 {{"authResult", "OK"},
                  {"fault.code", "ns1:UnknownUser"},
                  {"fault.message", "Unknown user"},
                  {"fault.ErrorID", "LARK-404"},
                  {"fault.ErrorCode", "UNKNOWN_USER"},
                  {"fault.ErrorMessage", "No expiration date for CORP\\bob"}}}),
    [](const testing::TestParamInfo<ZeepCase>& info) { return std::string(info.param.name); });

// The server's records of the requests it saw: its log's JSON lines (node may log warnings too).
std::vector<std::string> requestRecords(const std::string& log) {
  // Only lines starting with '{' count as records, which leaves out other output in the log.
  std::vector<std::string> records;
  std::istringstream lines(log);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind("{", 0) == 0) records.push_back(line);
  return records;
}

struct SoapServerCase {
  const char* name;
  const char* password;  // the one the server checks the digest with
  const char* lastLine;  // of `diagnoser query`
  const char* request;   // the server's record of the request
};

class NodeSoapServerTest : public testing::TestWithParam<SoapServerCase> {};

// The test is skipped when node cannot load the soap package from the built modules directory.
TEST_P(NodeSoapServerTest, AnswersDiagnoserQuery) {
  const std::string modules = buildDir() + "/interop/node_modules";
  std::string out;
  std::string err;
  if (runCommand({"env", "NODE_PATH=" + modules, "node", "-e", "require('soap')"}, out, err) != 0)
    GTEST_SKIP() << "node or the npm package soap in " << modules
                 << " is missing (scripts/setup.sh installs them): " << err;
  const SoapServerCase& c = GetParam();
  // The server script gets the WSDL, the service path, the days it answers (27), and the user name
  // and password it checks digests with.
  ServiceProcess server(ServiceProcess::CommandLine{
      {"/usr/bin/env", "NODE_PATH=" + modules, "node", INTEROP_SOURCE_DIR "/soap_server.js",
       CONTRACT_WSDL, "/LARK/Skiff/Services", "27", BuiltInUserName, c.password}});
  TempDir dir;
  const std::string endpoint =
      "http://127.0.0.1:" + std::to_string(server.port()) + "/LARK/Skiff/Services";
  // The registry file is a path in the fresh directory that nothing ever writes.
  ASSERT_EQ(
      runCommand({"env", "DIAGNOSER_REGISTRY_FILE=" + dir.path() + "/none.reg", DIAGNOSER_TOOL_PATH,
                  "query", "--endpoint", endpoint, "--domain", "CORP", "--user", "alice"},
                 out, err),
      0)
      << err;
  // Matching the line with its newline keeps a longer value from passing: remainingDays=270 would
  // not match remainingDays=27.
  EXPECT_NE(out.find(std::string(c.lastLine) + "\n"), std::string::npos) << out << err;
  EXPECT_EQ(server.stop(), 0);
  // Exactly one record is expected, so a retried or repeated request fails the test.
  EXPECT_EQ(requestRecords(server.log()), std::vector<std::string>{c.request}) << server.log();
}

// An accepted call reads back state 3, result 3 and the 27 days; a refused digest leaves the
// 2/2/10000 that a run without an outcome gives.
INSTANTIATE_TEST_SUITE_P(
    Digests, NodeSoapServerTest,
    testing::Values(SoapServerCase{"Accepted", BuiltInPassword, "state=3 result=3 remainingDays=27",
                                   R"({"action":"queryVPNExpiration","authResult":"OK",)"
                                   R"("items":{"domainName":"CORP","userName":"alice"}})"},
                    // The server's "x-auth-result: FAILED" ends the call without an answer.
                    SoapServerCase{"Refused", "WinterHarbour",
                                   "state=2 result=2 remainingDays=10000",
                                   R"({"action":"queryVPNExpiration","authResult":"FAILED",)"
                                   R"("items":{"domainName":"CORP","userName":"alice"}})"}),
    [](const testing::TestParamInfo<SoapServerCase>& info) {
      // The case name becomes the suffix of the test name.
      return std::string(info.param.name);
    });

}  // namespace
