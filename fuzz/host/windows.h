// The native fuzz build's stand-in for the system header: only the types,
// constants and calls that the code reading untrusted bytes uses. If a part
// needs more than this, it is doing more than parsing. The registry calls
// are not here: the registry walker reaches them through its table, which a
// fuzz target fills with an in-memory registry.
#ifndef FUZZ_HOST_WINDOWS_H
#define FUZZ_HOST_WINDOWS_H

#include <stddef.h>
#include <stdint.h>

typedef void* HANDLE;
typedef void* HGLOBAL;
typedef unsigned int UINT;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef int BOOL;
typedef uint8_t BYTE;
typedef size_t SIZE_T;
typedef char CHAR;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* LPVOID;

#define TRUE 1
#define FALSE 0
#define MAX_PATH 260

#define WINAPI

typedef DWORD* LPDWORD;
typedef DWORD REGSAM;
struct HKEY__;
typedef HKEY__* HKEY;
typedef HKEY* PHKEY;
typedef struct _FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
} FILETIME, *PFILETIME;

// The predefined roots: handles no open call returns.
#define HKEY_CLASSES_ROOT ((HKEY)(uintptr_t)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(uintptr_t)0x80000001u)
#define HKEY_LOCAL_MACHINE ((HKEY)(uintptr_t)0x80000002u)
#define HKEY_USERS ((HKEY)(uintptr_t)0x80000003u)

#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_BADKEY 1010L

// Files: the calls of ByteBuffer's loadFile and saveFile and of the
// self-deletion step, served by the in-memory folder of memory_files.h.
typedef struct _SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
typedef struct _OVERLAPPED* LPOVERLAPPED;
typedef LONG* PLONG;

#define INVALID_HANDLE_VALUE ((HANDLE)(intptr_t)-1)
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define MOVEFILE_DELAY_UNTIL_REBOOT 0x00000004u
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_NEGATIVE_SEEK 131L

DWORD GetLastError(void);
void SetLastError(DWORD error);
HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD attributes, HANDLE templateFile);
DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD count, LPDWORD written, LPOVERLAPPED overlapped);
BOOL CloseHandle(HANDLE handle);
DWORD GetFileAttributesA(LPCSTR path);
DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD size);
// Only through the self-deletion seam: the host's own abort when called.
BOOL MoveFileExA(LPCSTR existing, LPCSTR newName, DWORD flags);
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040

// Global memory, as the Windows heap gives it: a zero-sized movable block has
// no memory and locks to null. The host is stricter than Windows where that
// finds faults: every reallocation moves the bytes and gives a new handle,
// and reallocating a block that is still locked aborts.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);

#endif
