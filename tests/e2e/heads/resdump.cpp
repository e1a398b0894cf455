// resdump MODULE TYPE NAME OUT: writes a resource of another program to a
// file, so a test can compare what composer carries with the real programs.
#include <windows.h>

#include <cstdio>

int wmain(int argc, wchar_t** argv) {
  if (argc != 5) return 2;
  HMODULE m = LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!m) return 3;
  HRSRC r = FindResourceW(m, argv[3], argv[2]);
  if (!r) return 4;
  HGLOBAL g = LoadResource(m, r);
  const void* p = g ? LockResource(g) : nullptr;
  if (!p) return 5;
  FILE* f = _wfopen(argv[4], L"wb");
  if (!f) return 6;
  const DWORD n = SizeofResource(m, r);
  const bool ok = std::fwrite(p, 1, n, f) == n;
  return std::fclose(f) == 0 && ok ? 0 : 7;
}
