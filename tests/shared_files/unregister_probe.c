/* A library for the shared-file tests. With WITH_UNREGISTER it exports
   DllUnregisterServer, which writes "<own path>.unregistered" holding
   "ole" when OLE was already initialised on the calling thread, "no ole"
   otherwise. With WITH_DEPENDENCY it needs probe_dependency.dll, and with
   PROBE_DEPENDENCY it is that library. */
#include <windows.h>
#include <objbase.h>

#ifdef WITH_DEPENDENCY
/* From probe_dependency.dll, which lies only beside the library itself. */
__declspec(dllimport) int probeDependency(void);
#endif

#ifdef WITH_UNREGISTER
__declspec(dllexport) HRESULT __stdcall DllUnregisterServer(void) {
#ifdef WITH_DEPENDENCY
  if (probeDependency() != 1) return E_FAIL;
#endif
  HMODULE self = NULL;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     (LPCSTR)(void*)DllUnregisterServer, &self);
  char path[MAX_PATH + 16];
  DWORD n = GetModuleFileNameA(self, path, MAX_PATH);
  lstrcpyA(path + n, ".unregistered");
  /* S_FALSE: the apartment was already there, so the caller set it up. */
  HRESULT ole = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
  const char* note = ole == S_FALSE ? "ole" : "no ole";
  if (SUCCEEDED(ole)) CoUninitialize();
  HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, 0, NULL);
  if (file != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(file, note, lstrlenA(note), &written, NULL);
    CloseHandle(file);
  }
  return S_OK;
}
#elif defined(PROBE_DEPENDENCY)
__declspec(dllexport) int probeDependency(void) { return 1; }
#else
__declspec(dllexport) int noUnregisterMarker(void) { return 1; }
#endif
