// Sample of the layering test: the lowest layer reaching up.
#include "platform/Win32.h"
#include "ws/Client.h"
