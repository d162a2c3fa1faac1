// The runtime's global namespace table, generated with the schema classes from
// the organisation's namespace constants: SOAP-ENV, SOAP-ENC, xsi, xsd, ns2
// (schema types) and ns1 (the service), in this order.
#include "ws/soap/soapH.h"

#include "ws/soap/CommonLarkExport1_USCORECommonLarkHttpBinding.nsmap"
