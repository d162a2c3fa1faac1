/*
 * Generates a pair of C++ source files, a header and a body, that wrap each client type of a data
 * factory in a typed class. generateTypesafeInterface opens both files through OutputFile, and
 * writeInterface writes them in a fixed order: preambles, forward declarations and Ptr typedefs, a
 * factory class with one create operation per type, then one wrapper per type via writeWrapper.
 * writeAccessors emits each property's getter and setter, choosing the shape by property kind from
 * the kPrimitiveAccessors rows. Every write goes through OutputFile::write, which substitutes "%s"
 * markers in order.
 */
#include "commonj/sdo/interfacegenerator.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iostream>
#include <string>
#include <vector>

#include "commonj/sdo/DataFactory.h"
#include "commonj/sdo/Property.h"
#include "commonj/sdo/PropertyList.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/Type.h"
#include "commonj/sdo/TypeList.h"

namespace commonj::sdo {

namespace {

// Types whose URI equals this string are the built-in ones; isClientType and clientTypes leave
// them out of the generated code.
constexpr char kBuiltInUri[] = "commonj.sdo";

// Owns an output file opened with mode "w+"; closes it when the generation ends.
class OutputFile {
 public:
  // Mode "w+" creates the file or truncates an existing one; fopen gives null on failure, which
  // isOpen reports before any write.
  explicit OutputFile(const std::string& name) : file(std::fopen(name.c_str(), "w+")) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() {
    if (file != nullptr) std::fclose(file);
  }
  bool isOpen() const { return file != nullptr; }

  // Writes pattern with each "%s" replaced, in order, by the next of values.
  void write(const char* pattern, std::initializer_list<const char*> values = {}) {
    std::string text;
    auto next = values.begin();
    for (const char* p = pattern; *p != '\0'; ++p) {
      // Only "%s" is a marker, and only while values remain: write("a%sb%s", {"X"}) gives "aXb%s".
      // A '%' at the end of the pattern meets '\0' at p[1] and is copied as is.
      if (p[0] == '%' && p[1] == 's' && next != values.end()) {
        text += *next++;
        // Skips the 's' of the consumed marker; the loop's own increment then moves past it.
        ++p;
      } else {
        text += *p;
      }
    }
    std::fputs(text.c_str(), file);
  }

  // The three writes of a banner around line.
  void banner(const char* line) {
    write("/*******************************************\n");
    write(line);
    write(" *******************************************/\n\n\n");
  }

 private:
  std::FILE* file;
};

// The accessors of one primitive kind: declarations for the header, definitions ("%s" = type
// name, then property name) and body lines ("%s" = property name) for the body.
struct PrimitiveAccessors {
  const char* getterDeclaration;
  const char* getterDefinition;
  const char* getterBody;
  const char* setterDeclaration;
  const char* setterDefinition;
  const char* setterBody;
};

// Indexed by type enumeration value minus BooleanType (Boolean to URI).
const PrimitiveAccessors kPrimitiveAccessors[] = {
    {"    bool get%s();\n", "bool %s::get%s\n(){\n", "    return the_object->getBoolean(\"%s\");\n",
     "    void set%s(bool b);\n", "void %s::set%s(bool b)\n{\n",
     "    the_object->setBoolean(\"%s\",b);\nreturn;\n"},
    {"    char get%s();\n", "char %s::get%s()\n{\n", "    return the_object->getByte(\"%s\");\n",
     "    void set%s(char c);\n", "void %s::set%s(char c)\n{\n",
     "    the_object->setByte(\"%s\",c);\nreturn;\n"},
    {"    unsigned int get%s(char *buf, unsigned int len);\n",
     "unsigned int %s::get%s(char *buf, unsigned int len)\n{\n",
     "    return the_object->getBytes(\"%s\", buf,len);\n",
     "    void set%s(char *buf,unsigned int len);\n",
     "void %s::set%s(char *buf, unsigned int len)\n{\n",
     "    the_object->setBytes(\"%s\", buf,len);\nreturn;\n"},
    {"    wchar_t get%s();\n", "wchar_t %s::get%s()\n{\n",
     "    return the_object->getCharacter(\"%s\");\n", "    void set%s(wchar_t c);\n",
     "void %s::set%s(wchar_t c)\n{\n", "    the_object->setCharacter(\"%s\",c);\nreturn;\n"},
    {"    SDODate get%s();\n", "SDODate %s::get%s()\n{\n",
     "    return the_object->getDate(\"%s\");\n", "    void set%s(const SDODate c);\n",
     "void %s::set%s(const SDODate c)\n{\n", "    the_object->setDate(\"%s\",c);\nreturn;\n"},
    {"    long double get%s();\n", "long double %s::get%s()\n{\n",
     "    return the_object->getDouble(\"%s\");\n", "    void set%s(long double c);\n",
     "void %s::set%s(long double c)\n{\n", "    the_object->setDouble(\"%s\",c);\nreturn;\n"},
    {"    float get%s();\n", "float %s::get%s()\n{\n", "    return the_object->getFloat(\"%s\");\n",
     "    void set%s(float c);\n", "void %s::set%s(float c)\n{\n",
     "    the_object->setFloat(\"%s\",c);\nreturn;\n"},
    {"    long get%s();\n", "long %s::get%s()\n{\n", "    return the_object->getInteger(\"%s\");\n",
     "    void set%s(long c);\n", "void %s::set%s(long c)\n{\n",
     "    the_object->setInteger(\"%s\",c);\nreturn;\n"},
    {"    int64_t get%s();\n", "int64_t %s::get%s()\n{\n",
     "    return the_object->getLong(\"%s\");\n", "    void set%s(int64_t c);\n",
     "void %s::set%s(int64_t c)\n{\n", "    the_object->setLong(\"%s\",c);\nreturn;\n"},
    {"    short get%s();\n", "short %s::get%s()\n{\n", "    return the_object->getShort(\"%s\");\n",
     "    void set%s(short c);\n", "void %s::set%s(short c)\n{\n",
     "    the_object->setShort(\"%s\",c);\nreturn;\n"},
};

const PrimitiveAccessors kTextAccessors = {
    "    unsigned int get%s(wchar_t *buf, unsigned int len);\n",
    "unsigned int %s::get%s(wchar_t *buf, unsigned int len)\n{\n",
    "    return the_object->getString(\"%s\", buf,len);\n",
    "    void set%s(wchar_t *buf,unsigned int len);\n",
    "void %s::set%s(wchar_t *buf, unsigned int len)\n{\n",
    "    the_object->setString(\"%s\", buf,len);\nreturn;\n"};

// The accessors of a primitive kind, or null for BigDecimal, BigInteger and the other kinds
// that have none.
const PrimitiveAccessors* accessorsFor(Type::Types kind) {
  // The row is taken at kind - BooleanType, so the ten rows must stay in enumeration order from
  // BooleanType to ShortType. For example, BooleanType + 3 selects the wchar_t Character
  // accessors.
  if (kind >= Type::BooleanType && kind <= Type::ShortType) {
    return &kPrimitiveAccessors[kind - Type::BooleanType];
  }
  // String and URI share one row; both use wide-character buffer accessors with an explicit
  // length.
  if (kind == Type::StringType || kind == Type::UriType) return &kTextAccessors;
  return nullptr;
}

// The namespace segments of a URI: the parts between "." characters.
std::vector<std::string> namespaceSegments(const char* uri) {
  // Each '.' ends a segment, so "com.acme" gives {"com", "acme"}, "a..b" gives {"a", "", "b"}, and
  // an empty URI gives one empty segment.
  std::vector<std::string> segments;
  std::string segment;
  for (const char* p = uri; *p != '\0'; ++p) {
    if (*p == '.') {
      segments.push_back(segment);
      segment.clear();
    } else {
      segment += *p;
    }
  }
  // Pushes the text after the last '.', or the whole URI when it has none.
  segments.push_back(segment);
  return segments;
}

// The qualified namespace of a URI: every "." replaced by "::".
std::string qualifiedNamespace(const char* uri) {
  // Converts "com.acme" to "com::acme", the prefix the factory code uses to name a wrapper from
  // outside its namespaces.
  std::string qualified;
  for (const char* p = uri; *p != '\0'; ++p) {
    if (*p == '.') {
      qualified += "::";
    } else {
      qualified += *p;
    }
  }
  return qualified;
}

bool isClientType(const Type& type) { return std::strcmp(type.getURI(), kBuiltInUri) != 0; }

// The client types in the list's order.
std::vector<const Type*> clientTypes(const TypeList& types) {
  std::vector<const Type*> result;
  for (unsigned int i = 0; i < types.size(); ++i) {
    // Null entries are skipped, so a gap in the type list produces no code.
    const Type* type = types[static_cast<int>(i)];
    if (type != nullptr && isClientType(*type)) result.push_back(type);
  }
  return result;
}

void openNamespaces(OutputFile& file, const std::vector<std::string>& segments) {
  // Each segment opens a nested namespace; closeNamespaces must then write one "}" per segment, so
  // the two calls take the same vector.
  for (const std::string& segment : segments) file.write("namespace %s{\n", {segment.c_str()});
}

void closeNamespaces(OutputFile& file, const std::vector<std::string>& segments) {
  for (std::size_t i = 0; i < segments.size(); ++i) file.write("}\n");
}

// The accessors of property p of the type named n.
void writeAccessors(OutputFile& header, OutputFile& body, const char* n, const Property& property) {
  const char* p = property.getName();
  const Type& propertyType = property.getType();
  // Many-valued properties are checked first, so a many-valued primitive also gets only a
  // DataObjectList getter and no setter.
  if (property.isMany()) {
    header.write("    DataObjectList& get%s();\n", {p});
    body.write("DataObjectList& %s::get%s()\n{\n", {n, p});
    body.write("    return the_object->getList(\"%s\");\n", {p});
    body.write("}\n\n");
    return;
  }
  if (!propertyType.isDataType()) {
    // A data object property returns the wrapper registered as the object's user data. An
    // unset property gives a null pointer; an object without a wrapper gets a new one.
    const char* m = propertyType.getName();
    header.write("    %sPtr get%s();\n", {m, p});
    body.write("%sPtr %s::get%s()\n{\n", {m, n, p});
    body.write("DataObjectPtr dob = the_object->getDataObject(\"%s\");\n", {p});
    body.write("DataObject* d = (DataObject*)dob;\n");
    // The generated getter returns a null wrapper when the property holds no object, before it
    // reads any user data.
    body.write("if (d == 0) return (%s*)0;\n", {m});
    body.write("%s* value = (%s*)(d->getUserData());\n", {m, m});
    // The -1 value is what the generated destructor leaves behind, so it counts as no wrapper and
    // a fresh one is built.
    body.write("if (value == 0 || value == (%s*)(void*)(intptr_t)-1) value = new %s(d);\n", {m, m});
    body.write("    return (%s*)value;\n", {m});
    body.write("}\n\n");
    header.write("    void set%s(%sPtr dob);\n", {p, m});
    body.write("void %s::set%s(%sPtr dob)\n{\n", {n, p, m});
    body.write("%s* ptr = dob;\n", {m});
    // A null wrapper stores a null data object, which clears the property.
    body.write("DataObject* the_obj = ptr ? ptr->getDataObject() : 0;\n");
    body.write("the_object->setDataObject(\"%s\", the_obj);\nreturn;\n", {p});
    body.write("}\n\n");
    return;
  }
  const PrimitiveAccessors* accessors = accessorsFor(propertyType.getTypeEnum());
  // Kinds without a table row get only a marker comment in the header and nothing in the body.
  if (accessors == nullptr) {
    header.write("/* unknown primitive:%s */\n", {p});
    return;
  }
  header.write(accessors->getterDeclaration, {p});
  body.write(accessors->getterDefinition, {n, p});
  body.write(accessors->getterBody, {p});
  body.write("}\n\n");
  header.write(accessors->setterDeclaration, {p});
  body.write(accessors->setterDefinition, {n, p});
  body.write(accessors->setterBody, {p});
  body.write("}\n\n");
}

// The wrapper class of one type, in both files.
void writeWrapper(OutputFile& header, OutputFile& body, const Type& type) {
  const std::vector<std::string> segments = namespaceSegments(type.getURI());
  const char* n = type.getName();
  openNamespaces(header, segments);
  openNamespaces(body, segments);
  // The counting comes from RefCountingObjectImpl: RefCountingObject alone leaves the
  // wrapper abstract, and create could not instantiate it.
  header.write("    class %s :public RefCountingObjectImpl<RefCountingObject> {\n", {n});
  header.write("    public:\n");
  // Construction registers the wrapper as the object's user data; the data object getters of other
  // wrappers look it up there.
  header.write("    %s(DataObject* d);", {n});
  body.write("%s::%s(DataObject* d)\n", {n, n});
  body.write("{\n");
  body.write("    the_object = d;\n");
  body.write("    the_object->setUserData((void*)this);\n");
  body.write("}\n\n\n");
  // Accessor declarations go inside the class body, between the constructor and the destructor
  // written below.
  const PropertyList properties = type.getProperties();
  for (unsigned int i = 0; i < properties.size(); ++i) {
    writeAccessors(header, body, n, properties[static_cast<int>(i)]);
  }
  // The destructor withdraws the wrapper from its object, so that no getter hands out a
  // wrapper that is gone.
  header.write("    ~%s()\n", {n});
  header.write("    {\n");
  header.write("        if (the_object->getUserData() == (void*)this)\n");
  header.write("            the_object->setUserData((void*)(intptr_t)-1);\n");
  header.write("    }\n");
  header.write("    DataObject* getDataObject()\n");
  header.write("    {\n");
  header.write("        return (DataObject*)the_object;\n");
  header.write("    }\n");
  header.write("    private:\n");
  header.write("    DataObjectPtr the_object;\n");
  header.write("};\n");
  // The class declaration and the body definitions each close exactly the namespaces opened for
  // this type.
  closeNamespaces(header, segments);
  closeNamespaces(body, segments);
}

// Everything after the files are open; may throw SDORuntimeException.
void writeInterface(OutputFile& header, OutputFile& body, const std::string& headerName,
                    const std::function<TypeListPtr()>& readTypes, const char* factoryName) {
  // The preambles are written before readTypes runs. If reading the types throws, the files
  // therefore hold only these lines.
  header.banner(" * Generated Typesafe Interface Header     *\n");
  header.write("#include \"commonj/sdo/SDO.h\"\n");
  header.write("using namespace commonj::sdo;\n\n\n");

  body.banner(" * Generated Typesafe Interface Body       *\n");
  // The include uses headerName as built from fileRoot. With fileRoot "out/gen", the body includes
  // "out/gen.h".
  body.write("#include \"%s\"\n", {headerName.c_str()});
  body.write("using namespace commonj::sdo;\n\n\n");

  const TypeListPtr types = readTypes();
  const std::vector<const Type*> clients = clientTypes(*types);

  // Forward declarations and Ptr typedefs come before the factory class, because its create
  // operations return those pointer types.
  header.banner(" * Forward declarations and smart pointers *\n");
  for (const Type* type : clients) {
    const std::vector<std::string> segments = namespaceSegments(type->getURI());
    openNamespaces(header, segments);
    header.write("    class %s;\n", {type->getName()});
    header.write("    typedef RefCountingPointer<%s> %sPtr;\n", {type->getName(), type->getName()});
    closeNamespaces(header, segments);
  }

  header.write("\n\n");
  header.banner(" * The Data factory                        *\n");
  header.write("class %sDataFactory {\n", {factoryName});
  header.write("    public:\n");
  header.write("    static %sDataFactory* get%sDataFactory();\n", {factoryName, factoryName});
  for (const Type* type : clients) {
    const std::string q = qualifiedNamespace(type->getURI());
    const char* u = type->getURI();
    const char* n = type->getName();
    header.write("    %s::%sPtr create%s();\n", {q.c_str(), n, n});
    body.write("%s::%sPtr %sDataFactory::create%s()\n", {q.c_str(), n, factoryName, n});
    body.write("{\n");
    // Each create operation makes the object by the type's URI and name through the held factory,
    // then wraps it in a new wrapper.
    body.write("    DataObjectPtr dob = the_factory->create(\"%s\",\"%s\");\n", {u, n});
    body.write("    %s::%s* the_ob = new %s::%s(dob);\n", {q.c_str(), n, q.c_str(), n});
    body.write("    return the_ob;\n");
    body.write("}\n\n");
  }
  header.write("    DataFactory* getDataFactory()\n");
  header.write("    {\n");
  header.write("        return (DataFactory*)the_factory;\n");
  header.write("    }\n");
  header.write("    private:\n");
  header.write("    DataFactoryPtr the_factory;\n");
  header.write("};\n");
  header.write("\n\n");

  body.write("%sDataFactory* %sDataFactory::get%sDataFactory()\n",
             {factoryName, factoryName, factoryName});
  body.write("{\n");
  // Each call allocates a new factory wrapper bound to DataFactory::getDataFactory().
  body.write("    %sDataFactory* t = new %sDataFactory();\n", {factoryName, factoryName});
  body.write("    t->the_factory = DataFactory::getDataFactory();\n");
  body.write("    return t;\n");
  body.write("}\n\n");

  header.banner(" * DataObject Type definitions             *\n");
  // Wrappers come last, after every Ptr typedef they may name in a data object accessor.
  for (const Type* type : clients) writeWrapper(header, body, *type);
}

bool isEmpty(const char* text) { return text == nullptr || *text == '\0'; }

}  // namespace

bool generateTypesafeInterface(const std::function<TypeListPtr()>& readTypes, const char* fileRoot,
                               const char* factoryName) {
  // Checks both names before any file is touched, so a rejected call creates nothing.
  if (isEmpty(fileRoot) || isEmpty(factoryName)) return false;
  const std::string headerName = std::string(fileRoot) + ".h";
  const std::string bodyName = std::string(fileRoot) + ".cpp";
  OutputFile header(headerName);
  if (!header.isOpen()) return false;
  // The header is opened first; the body is opened only when the header succeeds.
  OutputFile body(bodyName);
  if (!body.isOpen()) {
    // No file is left behind when the pair cannot be written.
    std::remove(headerName.c_str());
    return false;
  }
  // Only SDORuntimeException is caught here. Other exceptions propagate, and the OutputFile
  // destructors still close both files.
  try {
    writeInterface(header, body, headerName, readTypes, factoryName);
  } catch (const SDORuntimeException& e) {
    std::cout << "Exception in code Generation" << std::endl;
    e.printSelf(std::cout);
  }
  return true;
}

bool generateTypesafeInterface(DataFactory& factory, const char* fileRoot,
                               const char* factoryName) {
  // The lambda holds the factory by reference; it runs only during this call.
  return generateTypesafeInterface([&factory] { return factory.getTypes(); }, fileRoot,
                                   factoryName);
}

}  // namespace commonj::sdo
