// Force-included into every C++ file of the Windows programs. libstdc++
// declares std::string and std::wstring as instantiated in the library, so
// the first use of either links its whole instantiation unit (about 35 KB
// each, nearly all of it unused). Its own special value -1 turns off just
// those two declarations, as it does for C++20: each program then
// instantiates the members it calls and the linker keeps only those.
#include <bits/c++config.h>
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE -1
