// Linked into every Windows program. The runtime's default terminate handler
// prints the pending exception's demangled type to a console these programs
// do not have, and so brings the whole C++ demangler (about 45 KB) into
// every saver. This definition takes the place of the runtime's own (the
// linker looks no further once it is defined); ending the process is all a
// terminate can do here.
#include <cstdlib>
#include <exception>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
