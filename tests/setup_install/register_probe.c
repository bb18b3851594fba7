/* A library for the install tests. DllRegisterServer writes
   "<own path>.registered" and DllUnregisterServer deletes it again, so that
   a registration shows as a file and its undo as that file gone. With
   REGISTER_FAILS, DllRegisterServer writes nothing and reports E_FAIL. */
#include <windows.h>

static void markerPath(char* path) {
  HMODULE self = NULL;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     (LPCSTR)(void*)markerPath, &self);
  DWORD n = GetModuleFileNameA(self, path, MAX_PATH);
  lstrcpyA(path + n, ".registered");
}

__declspec(dllexport) HRESULT __stdcall DllRegisterServer(void) {
#ifdef REGISTER_FAILS
  return E_FAIL;
#else
  char path[MAX_PATH + 16];
  markerPath(path);
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
  if (file == INVALID_HANDLE_VALUE) return E_FAIL;
  CloseHandle(file);
  return S_OK;
#endif
}

__declspec(dllexport) HRESULT __stdcall DllUnregisterServer(void) {
  char path[MAX_PATH + 16];
  markerPath(path);
  DeleteFileA(path);
  return S_OK;
}
