#pragma once

// The whole public interface of the data object model.
#include "commonj/sdo/DataObject.h"
#include "commonj/sdo/DataObjectList.h"
#include "commonj/sdo/RefCountingObject.h"
#include "commonj/sdo/RefCountingPointer.h"
#include "commonj/sdo/SDODate.h"
#include "commonj/sdo/SDORuntimeException.h"
#include "commonj/sdo/SDOString.h"
#include "commonj/sdo/SDOValue.h"
