// The registry stand-in: regedit export parsing and the Win32 query protocol.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/PlatformFiles.h"
#include "platform/TextFile.h"
#include "platform/Win32.h"

namespace {

using testing_platform::ScopedEnv;
using testing_platform::TempDir;

// Every valid case starts with this version 5.00 header line. The ForeignHeader case shows that a
// 6.00 header is rejected, and REGEDIT4 is the only other header the cases accept.
const std::string Header5 = "Windows Registry Editor Version 5.00\r\n";

// Reads Software\Test\<name> from a registry file holding content. Returns the status of the
// open or, when that succeeded, of the query.
LSTATUS ReadValue(const std::string& content, const char* name, DWORD* type, std::string* data) {
  TempDir dir;
  // The TempDir and this variable stay alive until ReadValue returns, so both the open and the
  // query see the file written here.
  ScopedEnv registry("DIAGNOSER_REGISTRY_FILE", dir.Write("registry.reg", content));
  HKEY key = nullptr;
  LSTATUS status = RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_READ, &key);
  // A failed open is returned as it is, and no key is closed, because none was opened.
  if (status != ERROR_SUCCESS) return status;
  std::vector<BYTE> buffer(4096, 0);
  // The size goes in as the buffer's capacity and comes back as the count of bytes written. For
  // example, "x" comes back as 2 bytes, 'x' and a NUL, and data takes exactly that many.
  DWORD size = static_cast<DWORD>(buffer.size());
  status = RegQueryValueExA(key, name, nullptr, type, buffer.data(), &size);
  if (status == ERROR_SUCCESS) data->assign(reinterpret_cast<char*>(buffer.data()), size);
  // EXPECT and not ASSERT, because gtest's ASSERT macros compile only in functions that return
  // void.
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  return status;
}

// One value to read. The label becomes the test name through the lambda passed to
// INSTANTIATE_TEST_SUITE_P.
struct ValueCase {
  const char* label;
  std::string content;
  const char* name;
  DWORD type;
  std::string data;  // bytes returned, a string's NUL included
};

class RegistryValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(RegistryValueTest, ReadsValue) {
  const ValueCase& c = GetParam();
  // REG_NONE is used so that a query that never sets the type fails the type check.
  DWORD type = REG_NONE;
  std::string data;
  ASSERT_EQ(ReadValue(c.content, c.name, &type, &data), ERROR_SUCCESS);
  EXPECT_EQ(type, c.type);
  EXPECT_EQ(data, c.data);
}

// The section for the key that ReadValue opens.
const std::string TestKey = "[HKEY_CURRENT_USER\\Software\\Test]\r\n";

// Escapes: the file text "a\\b\"c" reads back as a\b"c, 5 characters plus a NUL, 6 bytes. Dword:
// dword:0000002a is 42, returned as the 4 little-endian bytes 2a 00 00 00. Regedit4: LF-only lines
// are accepted. DefaultValue: @ is read with the empty name. LaterDefinitionWins: a repeated
// section and a ; comment line are allowed. HexListsAreSkipped: a hex list with a backslash
// continuation is passed over, and the value after it still parses.
INSTANTIATE_TEST_SUITE_P(
    Exports, RegistryValueTest,
    testing::Values(ValueCase{"Escapes", Header5 + TestKey + "\"Name\"=\"a\\\\b\\\"c\"\r\n", "Name",
                              REG_SZ, std::string("a\\b\"c", 6)},
                    ValueCase{"Dword", Header5 + TestKey + "\"Name\"=dword:0000002a\r\n", "Name",
                              REG_DWORD, std::string("\x2a\0\0\0", 4)},
                    ValueCase{"Regedit4", "REGEDIT4\n\n" + TestKey + "\"Name\"=\"x\"\n", "Name",
                              REG_SZ, std::string("x", 2)},
                    ValueCase{"DefaultValue", Header5 + TestKey + "@=\"d\"\r\n", "", REG_SZ,
                              std::string("d", 2)},
                    ValueCase{"NamesIgnoreCase",
                              Header5 + std::string("[hkey_current_user\\SOFTWARE\\test]\r\n") +
                                  "\"NAME\"=\"v\"\r\n",
                              "name", REG_SZ, std::string("v", 2)},
                    ValueCase{"LaterDefinitionWins",
                              Header5 + TestKey + "\"Name\"=\"old\"\r\n; a comment\r\n" + TestKey +
                                  "\"Name\"=\"new\"\r\n",
                              "Name", REG_SZ, std::string("new", 4)},
                    ValueCase{
                        "HexListsAreSkipped",
                        Header5 + TestKey + "\"Bin\"=hex:01,02,\\\r\n  03,04\r\n\"Name\"=\"v\"\r\n",
                        "Name", REG_SZ, std::string("v", 2)},
                    ValueCase{"Utf16WithByteOrderMark",
                              std::string("\xFF\xFE", 2) +
                                  [] {
                                    // The ASCII text is widened to UTF-16 little-endian, each byte
                                    // followed by a zero byte. The FF FE prefix is the byte order
                                    // mark that selects this decoding.
                                    std::string ascii = Header5 + TestKey + "\"Name\"=\"u\"\r\n";
                                    std::string wide;
                                    for (char c : ascii) wide += std::string{c, '\0'};
                                    return wide;
                                  }(),
                              "Name", REG_SZ, std::string("u", 2)}),
    [](const testing::TestParamInfo<ValueCase>& info) { return info.param.label; });

struct BrokenCase {
  const char* label;
  std::string content;
};

class BrokenRegistryTest : public testing::TestWithParam<BrokenCase> {};

// A malformed file behaves as a missing key.
TEST_P(BrokenRegistryTest, KeyIsMissing) {
  DWORD type = REG_NONE;
  std::string data;
  // ReadValue returns ERROR_FILE_NOT_FOUND whether the open or the query refuses the file, so each
  // case checks only that Name cannot be read.
  EXPECT_EQ(ReadValue(GetParam().content, "Name", &type, &data), ERROR_FILE_NOT_FOUND);
}

// LongDword has nine hex digits, where eight are allowed. TruncatedHexList ends on a continuation
// backslash. Binary has a NUL and a 0xff byte inside a quoted name. DeletedKey shows that a later
// [-...] section removing an ancestor takes away a value defined before it.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenRegistryTest,
    testing::Values(
        BrokenCase{"Empty", ""}, BrokenCase{"NoHeader", TestKey + "\"Name\"=\"v\"\r\n"},
        BrokenCase{"ForeignHeader", "Windows Registry Editor Version 6.00\r\n" + TestKey},
        BrokenCase{"TruncatedString", Header5 + TestKey + "\"Name\"=\"v"},
        BrokenCase{"TruncatedKey", Header5 + "[HKEY_CURRENT_USER\\Software\\Te"},
        BrokenCase{"TruncatedHexList", Header5 + TestKey + "\"Bin\"=hex:01,\\"},
        BrokenCase{"BadDword", Header5 + TestKey + "\"Name\"=dword:xyz\r\n"},
        BrokenCase{"LongDword", Header5 + TestKey + "\"Name\"=dword:000000001\r\n"},
        BrokenCase{"TextAfterString", Header5 + TestKey + "\"Name\"=\"v\" junk\r\n"},
        BrokenCase{"ValueOutsideKey", Header5 + "\"Name\"=\"v\"\r\n" + TestKey},
        BrokenCase{"Binary", Header5 + TestKey + std::string("\"N\0\xff\"", 5)},
        BrokenCase{"DeletedKey",
                   Header5 + TestKey + "\"Name\"=\"v\"\r\n[-HKEY_CURRENT_USER\\Software]\r\n"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return info.param.label; });

// Each test gets its own directory. Open() asks only for read access to the test key.
class RegistryFileTest : public testing::Test {
 protected:
  LSTATUS Open(HKEY* key) {
    return RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_READ, key);
  }
  TempDir dir;
};

// Files that are not small regular text files are never read into memory or waited on.
TEST_F(RegistryFileTest, SpecialAndOversizedFilesAreMissing) {
  std::string big = dir.path() + "/big.reg";
  int fd = ::open(big.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, Header5.data(), Header5.size()), static_cast<ssize_t>(Header5.size()));
  // The file starts with a valid header, and ftruncate makes it one byte longer than
  // MaxTextFileSize, so only its size can disqualify it.
  ASSERT_EQ(::ftruncate(fd, platform::MaxTextFileSize + 1), 0);
  ::close(fd);
  std::string fifo = dir.path() + "/fifo.reg";
  // Nothing writes to this FIFO. Opening it for reading blocks until a writer appears, so the test
  // hangs if the file type is not checked before the file is opened.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The cases are an oversized file, a FIFO, a directory, a character device with endless content,
  // and a path that does not exist. All of them must report a missing key.
  for (const std::string& path :
       {big, fifo, dir.path(), std::string("/dev/zero"), dir.path() + "/missing.reg"}) {
    // The variable is restored at the end of each iteration, and streaming the path names the
    // failing case.
    ScopedEnv registry("DIAGNOSER_REGISTRY_FILE", path);
    HKEY key = nullptr;
    EXPECT_EQ(Open(&key), ERROR_FILE_NOT_FOUND) << path;
  }
}

TEST_F(RegistryFileTest, QueryHonoursTheCallersBufferSize) {
  ScopedEnv registry("DIAGNOSER_REGISTRY_FILE",
                     dir.Write("r.reg", Header5 + TestKey + "\"Name\"=\"abc\"\r\n"));
  HKEY key = nullptr;
  ASSERT_EQ(Open(&key), ERROR_SUCCESS);
  DWORD size = 0;
  // Null data with a size pointer reports the size needed: "abc" plus its NUL is 4.
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 4u);

  char buffer[8];
  std::memset(buffer, '#', sizeof buffer);
  // With one byte too few, the query returns ERROR_MORE_DATA, sets size to the 4 needed, and
  // writes nothing, so the buffer is still all '#'.
  size = 3;
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(8, '#'));

  size = 4;
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(buffer, "abc");
  // With an exact fit, the 4 bytes including the NUL are copied and nothing is written past them.
  EXPECT_EQ(buffer[4], '#');
  // An unknown value name on an open key is reported as not found.
  EXPECT_EQ(RegQueryValueExA(key, "Other", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryFileTest, HandlesAreChecked) {
  ScopedEnv registry("DIAGNOSER_REGISTRY_FILE", dir.Write("r.reg", Header5 + TestKey));
  HKEY key = nullptr;
  ASSERT_EQ(Open(&key), ERROR_SUCCESS);
  HKEY child = nullptr;
  HKEY parent = nullptr;
  // An ancestor of a listed key exists; a key opens relative to an open one.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software", 0, KEY_READ, &parent), ERROR_SUCCESS);
  ASSERT_EQ(RegOpenKeyExA(parent, "Test", 0, KEY_READ, &child), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExA(parent, "Nope", 0, KEY_READ, &child), ERROR_FILE_NOT_FOUND);
  // Only read access is granted, so asking for KEY_SET_VALUE is denied even though the key exists.
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Test", 0, KEY_SET_VALUE, &child),
            ERROR_ACCESS_DENIED);
  // A root handle other than HKEY_CURRENT_USER is rejected as an invalid handle, not reported as a
  // missing key.
  HKEY localMachine = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u));
  EXPECT_EQ(RegOpenKeyExA(localMachine, "Software", 0, KEY_READ, &child), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(parent), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  DWORD size = 0;
  // A handle is good for one close only. After that, both closing it and querying it report an
  // invalid handle.
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueExA(key, "Name", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryFileTest, DefaultFileLivesInTheUsersConfigDirectory) {
  ASSERT_EQ(::mkdir((dir.path() + "/diagnoser").c_str(), 0700), 0);
  dir.Write("diagnoser/registry.reg", Header5 + TestKey);
  // Unsetting the variable makes the registry use the default path
  // $XDG_CONFIG_HOME/diagnoser/registry.reg.
  ScopedEnv registry("DIAGNOSER_REGISTRY_FILE", std::nullopt);
  ScopedEnv config("XDG_CONFIG_HOME", dir.path());
  HKEY key = nullptr;
  ASSERT_EQ(Open(&key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  ::unlink((dir.path() + "/diagnoser/registry.reg").c_str());
  ::rmdir((dir.path() + "/diagnoser").c_str());
}

}  // namespace
