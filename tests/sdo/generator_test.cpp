/*
 * Checks the typesafe interface generator by building types in a DataFactory, generating a header
 * and a body from a root path, and comparing the files with expected text. GeneratorTest gives
 * every test a private temporary directory with a "gen" root for the output, and reads the files
 * back. golden loads expected files from GENERATOR_DATA_DIR and fills in the header name.
 * AccessorTableTest sends one property per row through the generator and matches the accessor text
 * it writes. The last test compiles the generated files with a small program against the library
 * and runs it.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "commonj/sdo/SDO.h"
#include "commonj/sdo/interfacegenerator.h"
#include "ws/MessageTypes.h"
#include "ws/ServiceConstants.h"

namespace {

namespace fs = std::filesystem;
using namespace commonj::sdo;

// URI of the built-in primitive types; primitive properties in these tests use it as their type
// URI.
constexpr char kBuiltIn[] = "commonj.sdo";

std::string readFile(const fs::path& path) {
  // A path that cannot be opened yields an empty string rather than an error, so a missing output
  // file shows up as a text mismatch.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An expected output kept in the test data; "@HEADER@" stands for the generated header's name.
std::string golden(const std::string& name, const std::string& headerName) {
  std::string text = readFile(fs::path(GENERATOR_DATA_DIR) / name);
  const std::string marker = "@HEADER@";
  // The search resumes after the inserted name, so a name that itself contains the marker is not
  // replaced again; for example, a marker found at 10 with a 14-character name resumes at 24.
  for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at)) {
    text.replace(at, marker.size(), headerName);
    at += headerName.size();
  }
  return text;
}

// Each test writes into its own fresh directory, removed afterwards.
class GeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Parameterised suites have names like "Rows/AccessorTableTest/…", so '/' is replaced to keep
    // the whole name as one path component.
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir = fs::temp_directory_path() / ("sdo-gen-" + std::to_string(::getpid()) + "-" + name);
    // Leftovers from an earlier run with the same pid and name are removed first, so dirIsEmpty
    // checks start from a truly empty directory.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Root without extension; the generator's outputs are read back as root + ".h" and root +
    // ".cpp".
    root = (dir / "gen").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string header() const { return readFile(root + ".h"); }
  std::string body() const { return readFile(root + ".cpp"); }
  // True only when no file at all was left in the test directory.
  bool dirIsEmpty() const { return fs::is_empty(dir); }

  fs::path dir;
  std::string root;
};

// Even with no user types the generator writes a full pair of files, and the body includes the
// header by its full root path.
TEST_F(GeneratorTest, FactoryWithOnlyBuiltInTypesGivesEmptyFactoryClass) {
  DataFactoryPtr factory = DataFactory::getDataFactory();
  // Uses the SDOString overload; the next test uses the char* one.
  ASSERT_TRUE(factory->generateInterface(SDOString(root), SDOString("Diag")));
  EXPECT_EQ(header(), golden("builtin.h.golden", root + ".h"));
  EXPECT_EQ(body(), golden("builtin.cpp.golden", root + ".h"));
}

TEST_F(GeneratorTest, DiagnosisMessageTypesMatchExpectedFiles) {
  // The expected files contain the message types' namespace literally, so they can only match when
  // DataNamespaceUri has the value they were written for.
  if (std::string(DataNamespaceUri) != "http://lark.example.com/data") {
    GTEST_SKIP() << "the expected files are written for the default data namespace";
  }
  DataFactoryPtr factory = DataFactory::getDataFactory();
  tarn::ws::defineMessageTypes(*factory);
  ASSERT_TRUE(factory->generateInterface(root.c_str(), "Diag"));
  EXPECT_EQ(header(), golden("message.h.golden", root + ".h"));
  EXPECT_EQ(body(), golden("message.cpp.golden", root + ".h"));
}

// One row of the accessor table: property p of type T (URI "t") whose type is `typeName`.
struct AccessorCase {
  // Names the instantiated test; it must be a valid test-name identifier.
  std::string label;
  std::string typeUri;
  std::string typeName;
  // True makes p many-valued, which changes its accessors to a single list getter.
  bool many;
  std::string header;  // between "    T(DataObject* d);" and the destructor
  std::string body;    // between the constructor and the namespace's closing brace
};

// Names the row in test listings.
void PrintTo(const AccessorCase& row, std::ostream* os) { *os << row.label; }

class AccessorTableTest : public GeneratorTest,
                          public ::testing::WithParamInterface<AccessorCase> {};

// Each row defines one property p on T and checks only p's accessor text.
TEST_P(AccessorTableTest, WritesTheRowsAccessors) {
  const AccessorCase& row = GetParam();
  DataFactoryPtr factory = DataFactory::getDataFactory();
  factory->addType("t", "T");
  // Child exists so the DataObject rows have a user type to point at.
  factory->addType("t", "Child");
  factory->addPropertyToType("t", "T", "p", row.typeUri.c_str(), row.typeName.c_str(), row.many);
  ASSERT_TRUE(factory->generateInterface(root.c_str(), "F"));
  const std::string h = header();
  const std::string b = body();
  // The declarations must sit directly after the constructor declaration and before the
  // destructor, so the row's header text is found as one unbroken run.
  const std::string expectedHeader = "    T(DataObject* d);" + row.header + "    ~T()\n";
  // The body must end with the constructor, then the accessors, then the namespace's closing
  // brace. The constructor stores the object and registers the wrapper as its user data. Comparing
  // the whole tail pins both the order and the exact spacing.
  const std::string expectedBody =
      "T::T(DataObject* d)\n{\n    the_object = d;\n"
      "    the_object->setUserData((void*)this);\n}\n\n\n" +
      row.body + "}\n";
  EXPECT_NE(h.find(expectedHeader), std::string::npos) << h;
  // Guards the substr below: a shorter body would otherwise give a wrapped-around start position.
  ASSERT_GE(b.size(), expectedBody.size());
  EXPECT_EQ(b.substr(b.size() - expectedBody.size()), expectedBody) << b;
}

// The rows whose accessors pass one value of C++ type `value` (getter returning `result`).
AccessorCase scalarRow(const std::string& kind, const std::string& result,
                       const std::string& value) {
  // For example, scalarRow("Short", "short", "short") expects "short getp();" plus bodies that
  // call getShort("p") and setShort("p",c).
  return {kind,
          kBuiltIn,
          kind,
          false,
          "    " + result + " getp();\n    void setp(" + value + " c);\n",
          result + " T::getp()\n{\n    return the_object->get" + kind + "(\"p\");\n}\n\n" +
              "void T::setp(" + value + " c)\n{\n    the_object->set" + kind +
              "(\"p\",c);\nreturn;\n}\n\n"};
}

// The rows that read into and write from a buffer of `element`.
AccessorCase bufferRow(const std::string& kind, const std::string& element,
                       const std::string& call) {
  // kind names the property type, while call names the DataObject method. URI rows therefore
  // expect getString/setString with wchar_t buffers. The getter returns the count from that call,
  // and the header and body spacing differ and are both matched exactly.
  return {kind,
          kBuiltIn,
          kind,
          false,
          "    unsigned int getp(" + element + " *buf, unsigned int len);\n" + "    void setp(" +
              element + " *buf,unsigned int len);\n",
          "unsigned int T::getp(" + element + " *buf, unsigned int len)\n{\n" +
              "    return the_object->get" + call + "(\"p\", buf,len);\n}\n\n" + "void T::setp(" +
              element + " *buf, unsigned int len)\n{\n" + "    the_object->set" + call +
              "(\"p\", buf,len);\nreturn;\n}\n\n"};
}

// Many-valued properties get only this list getter, whatever their element type.
const std::string kListGetter =
    "DataObjectList& T::getp()\n{\n"
    "    return the_object->getList(\"p\");\n}\n\n";

// The DataObject row's getter reuses the wrapper kept in user data and creates one when that value
// is null or -1. BigDecimal and BigInteger get only a marker comment in the header and no body
// text.
const AccessorCase kAccessorCases[] = {
    {"Boolean", kBuiltIn, "Boolean", false, "    bool getp();\n    void setp(bool b);\n",
     "bool T::getp\n(){\n    return the_object->getBoolean(\"p\");\n}\n\n"
     "void T::setp(bool b)\n{\n    the_object->setBoolean(\"p\",b);\nreturn;\n}\n\n"},
    scalarRow("Byte", "char", "char"),
    bufferRow("Bytes", "char", "Bytes"),
    scalarRow("Character", "wchar_t", "wchar_t"),
    scalarRow("Date", "SDODate", "const SDODate"),
    scalarRow("Double", "long double", "long double"),
    scalarRow("Float", "float", "float"),
    scalarRow("Integer", "long", "long"),
    scalarRow("Long", "int64_t", "int64_t"),
    scalarRow("Short", "short", "short"),
    bufferRow("String", "wchar_t", "String"),
    bufferRow("URI", "wchar_t", "String"),
    {"DataObject", "t", "Child", false, "    ChildPtr getp();\n    void setp(ChildPtr dob);\n",
     "ChildPtr T::getp()\n{\n"
     "DataObjectPtr dob = the_object->getDataObject(\"p\");\n"
     "DataObject* d = (DataObject*)dob;\n"
     "if (d == 0) return (Child*)0;\n"
     "Child* value = (Child*)(d->getUserData());\n"
     "if (value == 0 || value == (Child*)(void*)(intptr_t)-1) value = new Child(d);\n"
     "    return (Child*)value;\n}\n\n"
     "void T::setp(ChildPtr dob)\n{\n"
     "Child* ptr = dob;\n"
     "DataObject* the_obj = ptr ? ptr->getDataObject() : 0;\n"
     "the_object->setDataObject(\"p\", the_obj);\nreturn;\n}\n\n"},
    {"ManyValued", kBuiltIn, "String", true, "    DataObjectList& getp();\n", kListGetter},
    {"ManyDataObjects", "t", "Child", true, "    DataObjectList& getp();\n", kListGetter},
    {"BigDecimal", kBuiltIn, "BigDecimal", false, "/* unknown primitive:p */\n", ""},
    {"BigInteger", kBuiltIn, "BigInteger", false, "/* unknown primitive:p */\n", ""},
};

// The lambda names each instantiation after the row's label, so labels must be unique.
INSTANTIATE_TEST_SUITE_P(Rows, AccessorTableTest, ::testing::ValuesIn(kAccessorCases),
                         [](const auto& info) { return info.param.label; });

// Every empty or null root or name must be refused before any file is created, through both the
// char* and SDOString overloads.
TEST_F(GeneratorTest, EmptyOrNullNamesGiveFalseAndNoFile) {
  DataFactoryPtr factory = DataFactory::getDataFactory();
  const struct {
    const char* root;
    const char* name;
  } cases[] = {{"", "Diag"}, {nullptr, "Diag"}, {root.c_str(), ""}, {root.c_str(), nullptr}};
  for (const auto& c : cases) {
    EXPECT_FALSE(factory->generateInterface(c.root, c.name));
    EXPECT_TRUE(dirIsEmpty());
  }
  EXPECT_FALSE(factory->generateInterface(SDOString(), SDOString("Diag")));
  EXPECT_FALSE(factory->generateInterface(SDOString(root), SDOString()));
  EXPECT_TRUE(dirIsEmpty());
}

TEST_F(GeneratorTest, FilesThatCannotBeOpenedGiveFalseAndNoFile) {
  DataFactoryPtr factory = DataFactory::getDataFactory();
  // The parent directory "missing" does not exist, so not even the header can be opened.
  EXPECT_FALSE(factory->generateInterface((dir / "missing" / "gen").c_str(), "Diag"));
  // The header can be written but the body's name is taken by a directory.
  fs::create_directory(root + ".cpp");
  // Opening root.cpp fails because a directory holds that name.
  EXPECT_FALSE(factory->generateInterface(root.c_str(), "Diag"));
  // The header, which could be opened, must not be left behind when the body fails.
  EXPECT_FALSE(fs::exists(root + ".h"));
}

// A type list whose entries cannot be read.
class BrokenTypeList : public RefCountingObjectImpl<TypeList> {
 public:
  // Throws on every read, so generation fails at the first type it looks at.
  const Type* operator[](int) const override {
    SDO_THROW(SDOIndexOutOfRangeException, SDO_QUOTED("operator[]"), "broken list");
  }
  // Reports one entry so the generator does try to read from the list.
  unsigned int size() const override { return 1; }
  void insert(const Type*) override {}
};

TEST_F(GeneratorTest, ExceptionWhileReadingTypesIsReportedAndKeepsWhatWasWritten) {
  ::testing::internal::CaptureStdout();
  // Even with a list that throws, the call returns true; the exception is printed to stdout
  // instead of propagating.
  const bool result = generateTypesafeInterface([] { return TypeListPtr(new BrokenTypeList); },
                                                root.c_str(), "Diag");
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(result);
  // The report must start the captured output, which rfind at position 0 checks.
  EXPECT_EQ(out.rfind("Exception in code Generation\nException object :\n", 0), 0u) << out;
  EXPECT_NE(out.find(" class:           SDOIndexOutOfRangeException\n"), std::string::npos);
  EXPECT_NE(out.find(" description:     broken list\n"), std::string::npos);
  // Both files hold their opening banner and include lines and nothing after them.
  const std::string h = golden("builtin.h.golden", "");
  const std::string b = golden("builtin.cpp.golden", root + ".h");
  const std::string intro = "using namespace commonj::sdo;\n\n\n";
  // Expected text is each golden file cut just after the using line and its two blank lines, where
  // writing stopped when the list threw.
  EXPECT_EQ(header(), h.substr(0, h.find(intro) + intro.size()));
  EXPECT_EQ(body(), b.substr(0, b.find(intro) + intro.size()));
}

// The program that uses the generated wrappers: it defines its types through the generated
// factory, then creates objects and reads back what it set through the typed accessors.
constexpr char kUsingProgram[] = R"(#include "gen.h"
#include <cstdio>
#include <cwchar>
#define CHECK(c) do { if (!(c)) { std::printf("failed: %s\n", #c); return 1; } } while (0)
using gen::test::Person;
using gen::test::PersonPtr;
int run(GenDataFactory& f) {
  DataFactory* df = f.getDataFactory();
  df->addType("gen.test", "Person");
  df->addPropertyToType("gen.test", "Person", "name", "commonj.sdo", "String");
  df->addPropertyToType("gen.test", "Person", "age", "commonj.sdo", "Integer");
  df->addPropertyToType("gen.test", "Person", "born", "commonj.sdo", "Long");
  df->addPropertyToType("gen.test", "Person", "height", "commonj.sdo", "Double");
  df->addPropertyToType("gen.test", "Person", "initial", "commonj.sdo", "Character");
  df->addPropertyToType("gen.test", "Person", "active", "commonj.sdo", "Boolean");
  df->addPropertyToType("gen.test", "Person", "partner", "gen.test", "Person");
  df->addPropertyToType("gen.test", "Person", "tags", "commonj.sdo", "String", true);
  PersonPtr p = f.createPerson();
  wchar_t name[] = L"Ann";
  p->setname(name, 3);
  wchar_t buf[8] = {0};
  CHECK(p->getname(buf, 8) == 3 && std::wcsncmp(buf, L"Ann", 3) == 0);
  p->setage(42);
  CHECK(p->getage() == 42);
  p->setborn(1234567890123LL);
  CHECK(p->getborn() == 1234567890123LL);
  p->setheight(1.75);
  CHECK(p->getheight() == 1.75);
  p->setinitial(L'A');
  CHECK(p->getinitial() == L'A');
  p->setactive(true);
  CHECK(p->getactive());
  CHECK((Person*)p->getpartner() == 0);
  PersonPtr q = f.createPerson();
  p->setpartner(q);
  CHECK((Person*)p->getpartner() == (Person*)q);
  q = PersonPtr();
  PersonPtr again = p->getpartner();
  CHECK((Person*)again != 0);
  again->setage(7);
  CHECK(p->getDataObject()->getInteger("partner/age") == 7);
  p->gettags().append("red");
  CHECK(p->gettags().size() == 1);
  return 0;
}
int main() {
  GenDataFactory* f = GenDataFactory::getGenDataFactory();
  int status = run(*f);
  delete f;
  if (status == 0) std::puts("typed interface works");
  return status;
}
)";

// Passes only if the generated files compile with kUsingProgram, the build's compiler, flags and
// SDO library, and every accessor the program uses round-trips its value.
TEST_F(GeneratorTest, GeneratedInterfaceCompilesAndWorksWithTheLibrary) {
  DataFactoryPtr factory = DataFactory::getDataFactory();
  factory->addType("gen.test", "Person");
  factory->addPropertyToType("gen.test", "Person", "name", kBuiltIn, "String");
  factory->addPropertyToType("gen.test", "Person", "age", kBuiltIn, "Integer");
  factory->addPropertyToType("gen.test", "Person", "born", kBuiltIn, "Long");
  factory->addPropertyToType("gen.test", "Person", "height", kBuiltIn, "Double");
  factory->addPropertyToType("gen.test", "Person", "initial", kBuiltIn, "Character");
  factory->addPropertyToType("gen.test", "Person", "active", kBuiltIn, "Boolean");
  factory->addPropertyToType("gen.test", "Person", "partner", "gen.test", "Person");
  factory->addPropertyToType("gen.test", "Person", "tags", kBuiltIn, "String", true);
  ASSERT_TRUE(factory->generateInterface(root.c_str(), "Gen"));
  // Written next to gen.h, which the program finds through the -I on the test directory.
  std::ofstream(dir / "main.cpp") << kUsingProgram;

  const fs::path program = dir / "program";
  // Both commands send their output to log files in the test directory, so a failure can print the
  // compiler's or the program's messages.
  const std::string compile = std::string(GENERATOR_CXX) + " " + GENERATOR_CXX_FLAGS + " " +
                              GENERATOR_INCLUDES + " -I" + dir.string() + " " + root + ".cpp " +
                              (dir / "main.cpp").string() + " " + GENERATOR_SDO_LIBRARY +
                              " -pthread -o " + program.string() + " > " +
                              (dir / "compile.log").string() + " 2>&1";
  ASSERT_EQ(std::system(compile.c_str()), 0) << compile << "\n" << readFile(dir / "compile.log");
  const std::string run = program.string() + " > " + (dir / "run.log").string() + " 2>&1";
  EXPECT_EQ(std::system(run.c_str()), 0) << readFile(dir / "run.log");
  // The exact output shows the program reached its final puts, not just that it exited with 0.
  EXPECT_EQ(readFile(dir / "run.log"), "typed interface works\n");
}

}  // namespace
