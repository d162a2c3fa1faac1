// Sample of the layering test: includes of its own and of lower layers.
#include <string>

#include "commonj/sdo/SDO.h"
#include "ws/src/ClientImpl.h"
