// Sample of the layering test: a lower layer's public header, then one of its private files.
#include "ws/Client.h"
#include "ws/src/ClientImpl.h"
