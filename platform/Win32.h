// The Windows services the diagnoser uses, under their Win32 names, types and calling
// conventions, answered on Linux by the platform layer:
//  - user name: the login name of the process's effective user;
//  - accounts: the text file named by DIAGNOSER_ACCOUNTS_FILE (default /etc/diagnoser/accounts),
//    one account a line, "DOMAIN\user S-1-5-21-...", '#' starts a comment;
//  - registry: the regedit export named by DIAGNOSER_REGISTRY_FILE (default
//    ${XDG_CONFIG_HOME:-$HOME/.config}/diagnoser/registry.reg); only HKEY_CURRENT_USER is served;
//  - performance counter and tick count: the monotonic clock.
// A missing, unreadable, malformed, binary or oversized file behaves as if it held nothing.
// Every file is read afresh on each call. No call throws.
#ifndef PLATFORM_WIN32_H
#define PLATFORM_WIN32_H

#include <cstdint>

// x86-64 Linux has one calling convention; the macros keep declarations reading as on Windows.
#define WINAPI
#define APIENTRY
#define WINADVAPI

typedef int BOOL;
typedef uint8_t BYTE;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef LONG LSTATUS;
typedef DWORD REGSAM;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef void* PSID;
typedef void* HLOCAL;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Opaque handles.
typedef struct HKEY__* HKEY;
typedef HKEY* PHKEY;
typedef struct HINSTANCE__* HMODULE;
// A generic entry point; cast it to the function's real type before calling.
typedef void(WINAPI* FARPROC)(void);

typedef union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  int64_t QuadPart;
} LARGE_INTEGER;

typedef enum _SID_NAME_USE {
  SidTypeUser = 1,
  SidTypeGroup,
  SidTypeDomain,
  SidTypeAlias,
  SidTypeWellKnownGroup,
  SidTypeDeletedAccount,
  SidTypeInvalid,
  SidTypeUnknown,
  SidTypeComputer,
  SidTypeLabel,
} SID_NAME_USE,
    *PSID_NAME_USE;

// Error codes returned by the registry calls.
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_MORE_DATA 234L

// Registry value kinds.
#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4

// Registry access rights; only reading is granted.
#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
#define READ_CONTROL 0x00020000L
#define KEY_READ (READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS | KEY_NOTIFY)

#define HKEY_CURRENT_USER (reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u)))

// Longest user name, without its terminating NUL.
#define UNLEN 256

extern "C" {

// Copies the user name and its NUL into buffer; *size holds the buffer's size on entry and the
// characters written, NUL included, on return. Returns FALSE when the name is unknown or, with
// *size set to the size needed, when the buffer is too small.
BOOL WINAPI GetUserNameA(LPSTR buffer, LPDWORD size);

// Returns the system version: an NT-family system (top bit clear).
DWORD WINAPI GetVersion(void);

// Copies the variable's value and its NUL into buffer and returns its length without the NUL.
// Returns 0 for a missing or empty variable; when the buffer is too small, returns the size
// needed (NUL included) and leaves the buffer untouched.
DWORD WINAPI GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);

// Returns a handle for "Advapi32.dll" (any letter case, extension optional), null otherwise.
HMODULE WINAPI LoadLibraryA(LPCSTR fileName);

// Returns "LookupAccountNameA" or "ConvertSidToStringSidA" from the Advapi32 handle, null for
// any other name or handle.
FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName);

// Looks up "DOMAIN\user" (or "user" in any domain) in the accounts file, names compared
// case-insensitively. systemName must be null. When *sidSize or *domainSize is smaller than
// needed, both are set to the sizes needed (the domain's NUL included) and FALSE is returned;
// otherwise the binary SID and the domain name are written, *domainSize becomes the domain
// name's length, *use SidTypeUser, and TRUE is returned. An unknown account gives FALSE with
// both sizes set to 0.
WINADVAPI BOOL WINAPI LookupAccountNameA(LPCSTR systemName, LPCSTR accountName, PSID sid,
                                         LPDWORD sidSize, LPSTR domainName, LPDWORD domainSize,
                                         PSID_NAME_USE use);
typedef BOOL(WINAPI* LookupAccountNameAFunc)(LPCSTR, LPCSTR, PSID, LPDWORD, LPSTR, LPDWORD,
                                             PSID_NAME_USE);

// Writes to *text the string form of a valid binary SID ("S-1-5-21-..."), in memory that the
// caller releases with LocalFree. Returns FALSE (and leaves *text alone) for an invalid SID.
WINADVAPI BOOL WINAPI ConvertSidToStringSidA(PSID sid, LPSTR* text);
typedef BOOL(WINAPI* ConvertSidToStringSidAFunc)(PSID, LPSTR*);

// Releases memory handed out by ConvertSidToStringSidA; returns null.
HLOCAL WINAPI LocalFree(HLOCAL memory);

// Opens subKey under HKEY_CURRENT_USER (or under a key opened before) for reading and writes the
// new handle to *result. Returns ERROR_SUCCESS, ERROR_FILE_NOT_FOUND when the key does not exist
// or the registry file is unusable, ERROR_ACCESS_DENIED when write access is asked for, or
// ERROR_INVALID_HANDLE / ERROR_INVALID_PARAMETER.
LSTATUS WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);

// Reads a value of an open key. type (optional) receives its kind; with data null, *dataSize
// receives the size needed. With data set, *dataSize holds the buffer's size: a value that does
// not fit gives ERROR_MORE_DATA with *dataSize set to the size needed and the buffer untouched.
// A string's size includes its NUL; a dword is 4 bytes in little-endian order.
LSTATUS WINAPI RegQueryValueExA(HKEY key, LPCSTR valueName, LPDWORD reserved, LPDWORD type,
                                LPBYTE data, LPDWORD dataSize);

// Releases a key opened by RegOpenKeyExA.
LSTATUS WINAPI RegCloseKey(HKEY key);

// Writes the monotonic clock in nanoseconds; FALSE when counter is null.
BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* counter);

// Returns the monotonic clock in milliseconds, wrapping at 2^32.
DWORD WINAPI GetTickCount(void);

}  // extern "C"

#endif  // PLATFORM_WIN32_H
