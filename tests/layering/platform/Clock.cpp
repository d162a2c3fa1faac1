// Sample of the layering test: the lowest layer reaching up, by name and by a relative path.
#include "Clock.h"
#include "../diagnoser/Query.h"
#include "platform/Win32.h"
#include "ws/Client.h"
