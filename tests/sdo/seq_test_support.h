// Types shared by the sequence and change-summary tests.
#ifndef TESTS_SDO_SEQ_TEST_SUPPORT_H
#define TESTS_SDO_SEQ_TEST_SUPPORT_H

#include "commonj/sdo/SDO.h"
#include "sdo/list_path_model.h"

namespace commonj::sdo::seqtest {

using listpath::SdoUri;
inline constexpr char Uri[] = "urn:test:seq";

// Item {key: String}; Node {label: String, kids: Node*, ref: Node (reference)};
// Para (sequenced) {title: String, count: Integer, note: String*, child: Item, items: Item*};
// Loose (sequenced, open) {title: String};
// Root (change summary, sequenced) {name: String, count: Integer, data: Bytes, when: Date,
// flag: Boolean, items: Item*, child: Node, link: Node (reference)};
// Bag (change summary, sequenced, open) {}.
inline DataFactoryPtr makeFactory() {
  DataFactoryPtr factory = DataFactory::getDataFactory();
  factory->addType(Uri, "Item");
  factory->addType(Uri, "Node");
  factory->addType(Uri, "Para", true);
  factory->addType(Uri, "Loose", true, true);
  factory->addType(Uri, "Root", true);
  factory->addType(Uri, "Bag", true, true);
  const Type& text = factory->getType(SdoUri, "String");
  const Type& item = factory->getType(Uri, "Item");
  const Type& node = factory->getType(Uri, "Node");
  factory->addPropertyToType(item, "key", text);
  factory->addPropertyToType(node, "label", text);
  factory->addPropertyToType(node, "kids", node, true);
  factory->addPropertyToType(node, "ref", node, false, false, false);

  const Type& para = factory->getType(Uri, "Para");
  factory->addPropertyToType(para, "title", text);
  factory->addPropertyToType(para, "count", factory->getType(SdoUri, "Integer"));
  factory->addPropertyToType(para, "note", text, true);
  factory->addPropertyToType(para, "child", item);
  factory->addPropertyToType(para, "items", item, true);
  factory->addPropertyToType(factory->getType(Uri, "Loose"), "title", text);

  const Type& root = factory->getType(Uri, "Root");
  factory->addPropertyToType(root, "changes", factory->getType(SdoUri, "ChangeSummary"));
  factory->addPropertyToType(root, "name", text);
  factory->addPropertyToType(root, "count", factory->getType(SdoUri, "Integer"));
  factory->addPropertyToType(root, "data", factory->getType(SdoUri, "Bytes"));
  factory->addPropertyToType(root, "when", factory->getType(SdoUri, "Date"));
  factory->addPropertyToType(root, "flag", factory->getType(SdoUri, "Boolean"));
  factory->addPropertyToType(root, "items", item, true);
  factory->addPropertyToType(root, "child", node);
  factory->addPropertyToType(root, "link", node, false, false, false);
  factory->addPropertyToType(factory->getType(Uri, "Bag"), "changes",
                             factory->getType(SdoUri, "ChangeSummary"));
  return factory;
}

}  // namespace commonj::sdo::seqtest

#endif  // TESTS_SDO_SEQ_TEST_SUPPORT_H
