// Registry and password routines; see ekran_koru_yordam.hpp.
#include "host/ekran_koru_yordam.hpp"
