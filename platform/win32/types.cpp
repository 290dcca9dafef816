// Keeps the library non-empty before every area has a source file.
#include <windows.h>
