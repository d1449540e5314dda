#pragma once

// Points a module's import of one system function at a replacement, so that a test sees what the
// code under test hands the system while the system still does the work. Header-only: the test
// engine (a DLL of its own) uses it as well.

#include <windows.h>

#include <cstring>

// Replaces `module`'s import of `function` from `library` and gives back what the import pointed
// at before; null when the module does not import it. Patching back with the old target undoes it.
inline void* PatchImport(HMODULE module, const char* library, const char* function,
                         void* replacement) {
  HMODULE system_library = ::GetModuleHandleA(library);
  if (module == nullptr || system_library == nullptr) {
    return nullptr;
  }
  void* target = reinterpret_cast<void*>(::GetProcAddress(system_library, function));
  auto* base = reinterpret_cast<BYTE*>(module);
  auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (directory.VirtualAddress == 0) {
    return nullptr;
  }
  for (auto* descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
       descriptor->Name != 0; ++descriptor) {
    if (_stricmp(reinterpret_cast<const char*>(base + descriptor->Name), library) != 0) {
      continue;
    }
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(
        base + (descriptor->OriginalFirstThunk != 0 ? descriptor->OriginalFirstThunk
                                                    : descriptor->FirstThunk));
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      bool match = reinterpret_cast<void*>(slots->u1.Function) == target;
      if (!IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
        auto* by_name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
        match = match || std::strcmp(reinterpret_cast<const char*>(by_name->Name), function) == 0;
      }
      if (!match) {
        continue;
      }
      void* previous = reinterpret_cast<void*>(slots->u1.Function);
      DWORD protection = 0;
      ::VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), PAGE_READWRITE,
                       &protection);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      ::VirtualProtect(&slots->u1.Function, sizeof(slots->u1.Function), protection, &protection);
      return previous;
    }
  }
  return nullptr;
}
