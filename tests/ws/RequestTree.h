// Request and answer trees for tests: builds a request of plain heap objects
// and renders an answer as text.
#ifndef TESTS_WS_REQUESTTREE_H
#define TESTS_WS_REQUESTTREE_H

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "ws/CommonLarkBinding.h"

namespace wstest {

struct ItemSpec {
  const char* key;
  const char* value;
  const char* type;
};
using MapSpec = std::vector<ItemSpec>;

// Owns a request whose message holds `maps`; without maps and with
// `withInput` false the request has no message at all.
class RequestTree {
 public:
  explicit RequestTree(const std::vector<MapSpec>& maps, bool withInput = true);
  RequestTree(const RequestTree&) = delete;
  RequestTree& operator=(const RequestTree&) = delete;

  _ns1__operation* get() { return &request_; }

 private:
  _ns1__operation request_;
  ns2__Message message_;
  std::deque<ns2__Map> maps_;
  std::deque<ns2__Item> items_;
  std::vector<std::unique_ptr<ns2__Map*[]>> mapArrays_;
  std::vector<std::unique_ptr<ns2__Item*[]>> itemArrays_;
};

// The usual request: first map with "domainName" and "userName".
std::vector<MapSpec> accountRequest(const char* domain, const char* user);

// Renders an answer as "[[key=value:type,...],...]"; "null" for a null
// message, map or string, "-" for the whole answer without output.
std::string render(const _ns1__operationResponse& response);

}  // namespace wstest

#endif  // TESTS_WS_REQUESTTREE_H
